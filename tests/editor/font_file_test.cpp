#include "fontfile/font_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/font_file_commands.h"
#include "editor/line_entry.h"
#include "editor/rom_fonts.h"
#include "editor/safe_save.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/host/adapter/adapter_testing.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

const std::string header = "GLYMORA definition file Made by the Glymora team\x1a";
const std::string legendRow20 =
    "F1 Load 8x8     F2 Load 8x14     F3 Load 8x16    F4 Load User   F5 Save As C";
const std::string creationError = "ERROR: Creating output file. (Press A key To Continue)";
const std::string writingError = "ERROR: Writing output file. (Press A key To Continue)";
const std::string readingError =
    "ERROR: Reading file. (Press A key To Continue)                          ";

class FontFileTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        fillStorePattern();
        // Bytes a text-mode file would change.
        *glyphRow(10, 0) = 0x00;
        *glyphRow(10, 1) = 0x0A;
        *glyphRow(10, 2) = 0x0D;
        *glyphRow(10, 3) = 0x1A;
        *glyphRow(13, 0) = 0x0D;
        *glyphRow(13, 1) = 0x0A;
    }

    static void save(const std::string& name, std::vector<uint8_t> answer = {}) {
        typeText(name);
        keys({keyEnter});
        host::pushKeys(answer);
        saveFontFile();
        EXPECT_EQ(host::keysQueued(), 0u);
    }
    static void load(const std::string& name, std::vector<uint8_t> after = {}) {
        typeText(name);
        keys({keyEnter});
        host::pushKeys(after);
        loadFontFile();
        EXPECT_EQ(host::keysQueued(), 0u);
    }
    static void expectLegend() { EXPECT_EQ(textAt(20, 2, 76), legendRow20); }
    // The bytes a plain save of the store gives, for tests of where saves go.
    static std::string plainSave() {
        save("plain");
        const std::string bytes = readFile("plain");
        std::remove("plain");
        return bytes;
    }

    // Everything that a refused load must leave alone.
    struct Snapshot {
        std::vector<uint8_t> store;
        int16_t height;
        std::vector<uint8_t> gridAndInfo;
    };
    Snapshot snapshot() const {
        Snapshot s{std::vector<uint8_t>(store, store + glyphStoreBytes), workspace.charHeight, {}};
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 588; ++x)
                if (x < 96 || (y >= 196 && y < 238)) s.gridAndInfo.push_back(pixel(x, y));
        return s;
    }
    void expectUnchanged(const Snapshot& before) const {
        Snapshot now = snapshot();
        EXPECT_EQ(now.store, before.store);
        EXPECT_EQ(now.height, before.height);
        EXPECT_EQ(now.gridAndInfo, before.gridAndInfo);
    }

    TempWorkDir dir;
};

struct RoundTripCase {
    int height;
    size_t size;
    const char* heightLine;
    std::vector<std::pair<size_t, uint8_t>> bytes;  // every nonzero byte after the header
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << "height " << c.height;
}

class FontFileRoundTrip : public FontFileTest,
                          public ::testing::WithParamInterface<RoundTripCase> {};

// An all-zero store with a few rows set (the bytes a text-mode file would
// change among them, and a row below the height that is not saved) gives a
// file of exactly these bytes, and loads back the rows in use.
TEST_P(FontFileRoundTrip, SavesExactBytesAndLoadsThemBack) {
    const RoundTripCase& c = GetParam();
    std::memset(store, 0, glyphStoreBytes);
    workspace.charHeight = static_cast<int16_t>(c.height);
    *glyphRow(0, 0) = 0x81;
    *glyphRow(10, 1) = 0x0A;
    *glyphRow(10, 2) = 0x0D;
    *glyphRow(10, 3) = 0x1A;
    *glyphRow(13, 0) = 0x0D;
    *glyphRow(13, 1) = 0x0A;
    *glyphRow(255, 15) = 0xFF;
    *glyphRow(255, c.height - 1) = 0x7E;
    save("f.fnt");
    std::string expected = header + std::string(c.size - header.size(), '\0');
    for (auto [offset, byte] : c.bytes) expected[offset] = static_cast<char>(byte);
    const std::string file = readFile("f.fnt");
    EXPECT_EQ(file.size(), c.size);
    EXPECT_TRUE(file == expected) << "the file differs from the glyph rows";
    EXPECT_STREQ(workspace.saveName, "f.fnt");
    expectLegend();
    EXPECT_EQ(dir.names(), std::vector<std::string>{"f.fnt"});

    std::vector<uint8_t> before(store, store + glyphStoreBytes);
    std::memset(store, 0xEE, glyphStoreBytes);
    workspace.charHeight = c.height == 16 ? 8 : 16;
    load("f.fnt");
    EXPECT_EQ(workspace.charHeight, c.height);
    for (int g = 0; g < glyphCount; ++g)
        for (int r = 0; r < glyphStoreRows; ++r)
            ASSERT_EQ(*glyphRow(g, r), r < c.height ? before[g * 16 + r] : 0) << g << "/" << r;
    EXPECT_STREQ(workspace.readName, "f.fnt");
    EXPECT_EQ(textAt(14, 15, 22), "FONT NAME        f.fnt");
    EXPECT_EQ(textAt(16, 15, 19), c.heightLine);
}

INSTANTIATE_TEST_SUITE_P(Heights, FontFileRoundTrip,
                         ::testing::Values(RoundTripCase{8,
                                                         2097,
                                                         "CHARACTER HEIGHT 08",
                                                         {{49, 0x81},
                                                          {130, 0x0A},
                                                          {131, 0x0D},
                                                          {132, 0x1A},
                                                          {153, 0x0D},
                                                          {154, 0x0A},
                                                          {2096, 0x7E}}},
                                           RoundTripCase{14,
                                                         3633,
                                                         "CHARACTER HEIGHT 14",
                                                         {{49, 0x81},
                                                          {190, 0x0A},
                                                          {191, 0x0D},
                                                          {192, 0x1A},
                                                          {231, 0x0D},
                                                          {232, 0x0A},
                                                          {3632, 0x7E}}},
                                           RoundTripCase{16,
                                                         4145,
                                                         "CHARACTER HEIGHT 16",
                                                         {{49, 0x81},
                                                          {210, 0x0A},
                                                          {211, 0x0D},
                                                          {212, 0x1A},
                                                          {257, 0x0D},
                                                          {258, 0x0A},
                                                          {4144, 0x7E}}}));

// Whatever the header holds, the glyphs come from offset 49; up to 255 extra
// bytes change nothing and 256 make one more row.
TEST_F(FontFileTest, HeightFollowsTheSizeAndTheHeaderIsIgnored) {
    struct Case {
        int extra;
        int height;
    };
    for (Case c : {Case{0, 14}, Case{1, 14}, Case{255, 14}, Case{256, 15}}) {
        std::string file(49, '\xff');
        for (int i = 0; i < 3633 - 49 + c.extra; ++i) file += static_cast<char>(i * 13 + 7);
        writeFile("g", file);
        std::memset(store, 0xEE, glyphStoreBytes);
        load("g");
        EXPECT_EQ(workspace.charHeight, c.height) << c.extra;
        for (int g = 0; g < glyphCount; ++g)
            for (int r = 0; r < glyphStoreRows; ++r)
                ASSERT_EQ(*glyphRow(g, r),
                          r < c.height ? static_cast<uint8_t>(file[49 + g * c.height + r]) : 0)
                    << c.extra << ": " << g << "/" << r;
    }
}

// Loading a lower height blanks the grid below it; a taller one draws every row's cells.
TEST_F(FontFileTest, LoadRedrawsTheGridFrame) {
    workspace.charHeight = 16;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c)
            outlineEditCell(static_cast<int16_t>(c), static_cast<int16_t>(r));
    writeFile("low", std::string(2097, '\0'));   // height 8
    writeFile("high", std::string(3121, '\0'));  // height 12
    load("low");
    // The bottom edge of row 7 stays at y = 140, nothing below it.
    EXPECT_EQ(pixel(20, 28 + 14 * 8), colourLightGrey);
    for (int y = 28 + 14 * 8 + 1; y < 266; ++y) ASSERT_EQ(pixel(16, y), 0) << y;
    load("high");
    EXPECT_EQ(workspace.charHeight, 12);
    EXPECT_EQ(pixel(20, 28 + 14 * 12), colourLightGrey);
    EXPECT_EQ(pixel(16, 28 + 14 * 11 + 5), colourLightGrey);
    EXPECT_EQ(pixel(20, 28 + 14 * 13), 0);
}

// Files the editor cannot hold, names that cannot be opened: the reading
// error, one key, and nothing else changes.
TEST_F(FontFileTest, RefusedLoadsChangeNothing) {
    showFontInfo("before");
    struct Case {
        const char* name;
        long size;  // -1: no such file
    };
    const Case cases[] = {{"empty", 0},   {"header", 49}, {"short", 304},
                          {"tall", 4401}, {"huge", 9000}, {"absent", -1},
                          {"", -1},       {"dir", -2},    {"fifo", -2}};
    mkdir("dir", 0755);
    // A pipe with no writer: opening it must not wait for one.
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // A file that claims 4096 bytes (height 15) but gives none: the read fails part-way.
    if (symlink("/sys/devices/system/cpu/online", "short-read") == 0 &&
        access("short-read", R_OK) == 0)
        all.push_back({"short-read", -2});
    for (const Case& c : all) {
        if (c.size >= 0) writeFile(c.name, std::string(static_cast<size_t>(c.size), '\x55'));
        const Snapshot before = snapshot();
        load(c.name, {'x'});
        expectUnchanged(before);
        EXPECT_EQ(textAt(22, 2, 72), readingError) << c.name;
        EXPECT_EQ(textAt(20, 2, 65),
                  "Reading font definition data as binary file. Please wait         ");
        EXPECT_EQ(cellColour(22, 2), colourLightGrey);
    }
    // The key that goes on after the error is one key, an extended one too:
    // its second code does not reach the browser (Alt+] would ask to exit).
    const Snapshot before = snapshot();
    load("absent", {keyExtended, 0x1B});
    expectUnchanged(before);
}

// The temporary file goes next to the named one; a file that happens to have
// the first temporary name is left alone.
TEST_F(FontFileTest, TemporaryFileStaysOutOfTheWay) {
    ASSERT_EQ(mkdir("sub", 0755), 0);
    save("sub/g");
    const std::string plain = plainSave();
    EXPECT_EQ(readFile("sub/g"), plain);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"sub"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("sub"), {}), 1);
    std::filesystem::remove_all("sub");

    // Files and links at the first temporary names (left by killed saves, or
    // planted by another user of a shared folder) are neither opened nor
    // followed, and do not make the save fail.
    writeFile("victim", "mine");
    ASSERT_EQ(chmod("victim", 0600), 0);
    std::vector<std::string> expected{"f", "victim"};
    for (int n = 0; n < 150; ++n) {
        const std::string temp =
            ".glymora-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp";
        if (n % 2 == 0)
            ASSERT_EQ(symlink("victim", temp.c_str()), 0);
        else
            writeFile(temp, "left over");
        expected.push_back(temp);
    }
    std::sort(expected.begin(), expected.end());
    writeFile("f", "old");
    save("f", {'y'});
    std::filesystem::rename("f", "saved");
    const std::string plainBytes = plainSave();
    std::filesystem::rename("saved", "f");
    EXPECT_EQ(readFile("victim"), "mine");
    struct stat info;
    ASSERT_EQ(stat("victim", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(readFile("f"), plainBytes);
    EXPECT_EQ(dir.names(), expected);
}

// The place a save replaces is decided when the program looks for the file:
// a link put at the name afterwards (while the question waits, or while a
// new file is written) is replaced itself, and what it points to is not.
TEST_F(FontFileTest, LinkPutAtTheNameDuringASaveIsNotFollowed) {
    const std::string plain = plainSave();
    writeFile("victim", "mine");
    ASSERT_EQ(mkdir("sub", 0755), 0);
    writeFile("sub/real", "old contents");
    ASSERT_EQ(symlink("sub/real", "link"), 0);
    // The link is turned to the victim while the overwrite question waits.
    host::setKeysExhaustedHandler([] {
        ASSERT_EQ(unlink("link"), 0);
        ASSERT_EQ(symlink("victim", "link"), 0);
        host::pushKey('y');
    });
    typeText("link");
    keys({keyEnter});
    saveFontFile();
    EXPECT_EQ(readFile("victim"), "mine");
    EXPECT_EQ(readFile("sub/real"), plain);

    // A new name: the link appears between the look and the write.
    SaveTarget target;
    ASSERT_TRUE(confirmOverwrite("new", &target));
    ASSERT_EQ(symlink("victim", "new"), 0);
    writeFileSafely(&target, [](SafeSave* save) { saveText(save, "font"); });
    EXPECT_EQ(readFile("victim"), "mine");
    struct stat info;
    ASSERT_EQ(lstat("new", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(readFile("new"), "font");
}

// Names are typed in the editor's characters; on Linux they are UTF-8 names.
TEST_F(FontFileTest, TypedNamesAreUtf8OnDisk) {
    workspace.charHeight = 8;
    const std::string plain = plainSave();
    save("caf\x82.fnt");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"caf\xC3\xA9.fnt"});
    EXPECT_EQ(readFile("caf\xC3\xA9.fnt"), plain);
    std::filesystem::rename("caf\xC3\xA9.fnt", "\xE2\x8C\x82\xC3\x9F\xE2\x96\x88");
    fillStorePattern();
    for (int r = 0; r < glyphStoreRows; ++r) *glyphRow(7, r) = 0;
    load("\x7F\xE1\xDB");
    EXPECT_EQ(workspace.charHeight, 8);
    EXPECT_EQ(*glyphRow(7, 0), static_cast<uint8_t>(plain[49 + 7 * 8]));
    EXPECT_EQ(textAt(14, 32, 3), "\x7F\xE1\xDB");
}

// Saving under a link's name replaces the file it points to; the link stays.
TEST_F(FontFileTest, SaveThroughALinkReplacesItsTarget) {
    const std::string plain = plainSave();
    ASSERT_EQ(mkdir("sub", 0755), 0);
    writeFile("sub/real", "old contents");
    ASSERT_EQ(chmod("sub/real", 0640), 0);
    ASSERT_EQ(symlink("sub/real", "link"), 0);
    save("link", {'y'});
    struct stat info;
    ASSERT_EQ(lstat("link", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readFile("sub/real"), plain);
    ASSERT_EQ(stat("sub/real", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"link", "sub"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("sub"), {}), 1);
    expectLegend();
}

}  // namespace
