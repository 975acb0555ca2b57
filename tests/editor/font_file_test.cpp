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

#include "editor/editor.h"
#include "editor/safe_save.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

const std::string header = "GLYMORA definition file Made by the Glymora team\x1a";
const std::string legendRow20 =
    "F1 Load 8x8     F2 Load 8x14     F3 Load 8x16    F4 Load User   F5 Save As C";
const std::string creationError = "ERROR: Creating output file. (Press A key To Continue)";
const std::string writingError = "ERROR: Writing output file. (Press A key To Continue)";
const std::string readingError =
    "ERROR: Reading file. (Press A key To Continue)                          ";

std::string readFile(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void writeFile(const std::string& name, const std::string& content) {
    std::ofstream f(name, std::ios::binary);
    f << content;
}

// The font file bytes of the store at `height`, built from the glyph rows.
std::string expectedFile(int height) {
    std::string out = header;
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < height; ++r) out += static_cast<char>(*glyphRow(c, r));
    return out;
}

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

class FontFileRoundTrip : public FontFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(FontFileRoundTrip, SavesExactBytesAndLoadsThemBack) {
    const int height = GetParam();
    workspace.charHeight = static_cast<int16_t>(height);
    const std::string expected = expectedFile(height);
    save("f.fnt");
    const std::string file = readFile("f.fnt");
    EXPECT_EQ(file.size(), static_cast<size_t>(fontFileBytes(height)));
    EXPECT_TRUE(file == expected) << "the file differs from the glyph rows";
    EXPECT_STREQ(workspace.saveName, "f.fnt");
    expectLegend();
    EXPECT_EQ(dir.names(), std::vector<std::string>{"f.fnt"});

    std::vector<uint8_t> before(store, store + glyphStoreBytes);
    std::memset(store, 0xEE, glyphStoreBytes);
    workspace.charHeight = height == 16 ? 8 : 16;
    load("f.fnt");
    EXPECT_EQ(workspace.charHeight, height);
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < glyphStoreRows; ++r)
            ASSERT_EQ(*glyphRow(c, r), r < height ? before[c * 16 + r] : 0) << c << "/" << r;
    EXPECT_STREQ(workspace.readName, "f.fnt");
    EXPECT_EQ(textAt(14, 15, 22), "FONT NAME        f.fnt");
    char heightLine[32];
    std::snprintf(heightLine, sizeof heightLine, "CHARACTER HEIGHT %02d", height);
    EXPECT_EQ(textAt(16, 15, 19), heightLine);
}

INSTANTIATE_TEST_SUITE_P(Heights, FontFileRoundTrip, ::testing::Values(8, 14, 16));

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
    writeFile("low", std::string(static_cast<size_t>(fontFileBytes(8)), '\0'));
    writeFile("high", std::string(static_cast<size_t>(fontFileBytes(12)), '\0'));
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
}

TEST_F(FontFileTest, OverwriteQuestionDecides) {
    struct Case {
        std::vector<uint8_t> answer;
        bool replaced;
    };
    workspace.charHeight = 8;
    for (const Case& c : {Case{{'N'}, false}, Case{{keyEnter}, false}, Case{{'n'}, false},
                          Case{{'q', 'y'}, true}}) {
        writeFile("old", "old contents");
        ASSERT_EQ(chmod("old", 0640), 0);
        save("old", c.answer);
        EXPECT_EQ(readFile("old"), c.replaced ? expectedFile(8) : "old contents");
        expectLegend();
        struct stat info;
        ASSERT_EQ(stat("old", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"old"});
    }
}

// While the question waits for its answer, the command's saving message stands
// over the prompt on row 20, and the question on the cleared row 22.
TEST_F(FontFileTest, SavingMessageComesBeforeTheQuestion) {
    struct Case {
        void (*command)();
        std::string message;
    };
    const Case cases[] = {
        {saveFontFile, "Saving VGA font definition data as binary file. Please wait      "},
        {saveFontAsC, "Saving VGA font definition data as C source Code. Please wait      "},
    };
    for (const Case& c : cases) {
        writeFile("old", "old contents");
        std::string row20, row22;
        host::setKeysExhaustedHandler([&] {
            row20 = textAt(20, 2, 76);
            row22 = textAt(22, 2, 76);
            host::pushKey('n');
        });
        typeText("old");
        keys({keyEnter});
        c.command();
        EXPECT_EQ(row20, c.message + std::string(76 - c.message.size(), ' '));
        EXPECT_EQ(row22,
                  "File already exists! Do you want to replace it? (y/N) " + std::string(22, ' '));
        EXPECT_EQ(readFile("old"), "old contents");
        expectLegend();
    }
}

// The temporary file goes next to the named one; a file that happens to have
// the first temporary name is left alone.
TEST_F(FontFileTest, TemporaryFileStaysOutOfTheWay) {
    ASSERT_EQ(mkdir("sub", 0755), 0);
    save("sub/g");
    EXPECT_EQ(readFile("sub/g"), expectedFile(14));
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
    EXPECT_EQ(readFile("victim"), "mine");
    struct stat info;
    ASSERT_EQ(stat("victim", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(readFile("f"), expectedFile(14));
    EXPECT_EQ(dir.names(), expected);
}

// The place a save replaces is decided when the program looks for the file:
// a link put at the name afterwards (while the question waits, or while a
// new file is written) is replaced itself, and what it points to is not.
TEST_F(FontFileTest, LinkPutAtTheNameDuringASaveIsNotFollowed) {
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
    EXPECT_EQ(readFile("sub/real"), expectedFile(14));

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
    save("caf\x82.fnt");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"caf\xC3\xA9.fnt"});
    EXPECT_EQ(readFile("caf\xC3\xA9.fnt"), expectedFile(8));
    std::filesystem::rename("caf\xC3\xA9.fnt", "\xE2\x8C\x82\xC3\x9F\xE2\x96\x88");
    fillStorePattern();
    for (int r = 0; r < glyphStoreRows; ++r) *glyphRow(7, r) = 0;
    load("\x7F\xE1\xDB");
    EXPECT_EQ(workspace.charHeight, 8);
    EXPECT_EQ(*glyphRow(7, 0), static_cast<uint8_t>(expectedFile(8)[49 + 7 * 8]));
    EXPECT_EQ(textAt(14, 32, 3), "\x7F\xE1\xDB");
}

// Saving under a link's name replaces the file it points to; the link stays.
TEST_F(FontFileTest, SaveThroughALinkReplacesItsTarget) {
    ASSERT_EQ(mkdir("sub", 0755), 0);
    writeFile("sub/real", "old contents");
    ASSERT_EQ(chmod("sub/real", 0640), 0);
    ASSERT_EQ(symlink("sub/real", "link"), 0);
    save("link", {'y'});
    struct stat info;
    ASSERT_EQ(lstat("link", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readFile("sub/real"), expectedFile(14));
    ASSERT_EQ(stat("sub/real", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"link", "sub"}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("sub"), {}), 1);
    expectLegend();
}

TEST_F(FontFileTest, UncreatableNameShowsCreationError) {
    const std::vector<uint8_t> before(store, store + glyphStoreBytes);
    for (const char* name : {"", "nodir/f.fnt"}) {
        bool sawError = false;
        host::setKeysExhaustedHandler([&] {
            sawError = textAt(22, 2, 54) == creationError;
            host::pushKey('k');
        });
        save(name);
        EXPECT_TRUE(sawError) << name;
        expectLegend();
        EXPECT_TRUE(dir.names().empty());
    }
    EXPECT_EQ(std::vector<uint8_t>(store, store + glyphStoreBytes), before);
    EXPECT_EQ(workspace.charHeight, 14);
}

// A write that fails for real (the process may not write more than 1 KB to a
// file) leaves the old file as it was and no temporary file behind.
TEST_F(FontFileTest, FailedWriteKeepsTheOldFile) {
    const std::string old(600, 'o');
    for (int height : {8, 16}) {
        writeFile("keep", old);
        workspace.charHeight = static_cast<int16_t>(height);
        bool sawError = false;
        host::setKeysExhaustedHandler([&] {
            sawError = textAt(22, 2, 53) == writingError;
            host::pushKey('k');
        });
        {
            FileSizeLimit limit(1024);
            save("keep", {'y'});
        }
        EXPECT_TRUE(sawError) << height;
        EXPECT_EQ(readFile("keep"), old);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"keep"});
        expectLegend();
    }
}

}  // namespace
