// The loader in-process on the emulated adapter: which files reach the
// adapter, and that a refused file leaves the video mode alone.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fontfile/font_file.h"
#include "platform/bios.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/program.h"

namespace {

class LoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/glymload-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        host::resetAdapter(host::AdapterKind::vga);
        // A mode other than 3, so that a mode set shows.
        setVideoMode(videoModeEga640x350);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    // The strings are taken by value and own the characters that argv points to, so args must not
    // change once the pointers are taken. argc leaves out the closing null: an empty list gives 1.
    int run(std::vector<std::string> args) {
        std::vector<char*> argv;
        std::string program = "glymload";
        argv.push_back(program.data());
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        int status = programMain(static_cast<int>(argv.size()) - 1, argv.data());
        output_ = testing::internal::GetCapturedStdout();
        return status;
    }

    std::filesystem::path dir_;
    std::string output_;
};

// The resize fills up with 77h to the wanted size, which need not be a whole number of rows. At
// height 8, glyph 3, row 2 is 3 ^ 6Ah = 69h.
std::string fontBytes(int height, size_t size) {
    std::string bytes(static_cast<size_t>(fontFileHeaderBytes), '\0');
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < height; ++r) bytes += static_cast<char>(c ^ (r * 0x35));
    bytes.resize(size, '\x77');
    return bytes;
}

TEST_F(LoaderTest, RefusalsLeaveTheVideoModeAlone) {
    std::filesystem::create_directory(dir_ / "folder");
    // 304 - 49 leaves 255 bytes, one short of a single row for 256 glyphs.
    writeBytes("short.fnt", fontBytes(0, 304));
    writeBytes("tall.fnt", fontBytes(33, 8497));
    // 65585 - 49 is 65536, or 256 rows a glyph. That becomes 0 if the size is kept in 16 bits or
    // the height in 8, and the file must be refused all the same.
    writeBytes("wrapping.fnt", fontBytes(0, 65585));
    writeBytes("good.fnt", fontBytes(8, 2097));
    // The good file given twice shows that the number of arguments alone is enough for a refusal.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {path("good.fnt"), path("good.fnt")},
        {path("missing.fnt")},
        {path("folder")},
        {path("short.fnt")},
        {path("tall.fnt")},
        {path("wrapping.fnt")},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(run(args), 1) << (args.empty() ? "no argument" : args[0]);
        EXPECT_EQ(host::currentVideoMode(), videoModeEga640x350) << output_;
    }
}

TEST_F(LoaderTest, InstallsEveryGlyphAtTheFileHeight) {
    struct Case {
        int height;
        size_t size;
    };
    // 305 bytes is the smallest file with one row a glyph. The 255 left-over bytes at heights 14
    // and 32 are the most that do not make another row.
    for (Case c : {Case{1, 305}, Case{8, 2097 + 200}, Case{14, 3633 + 255}, Case{16, 4145},
                   Case{32, 8496}}) {
        // The round before leaves text mode, so the graphics mode is set again to make the
        // loader's own mode set show.
        setVideoMode(videoModeEga640x350);
        writeBytes("font.fnt", fontBytes(c.height, c.size));
        ASSERT_EQ(run({path("font.fnt")}), 0) << output_;
        EXPECT_EQ(host::currentVideoMode(), videoModeText80x25);
        EXPECT_EQ(host::textCharHeight(), c.height);
        EXPECT_EQ(host::textRows(), 400 / c.height);
        EXPECT_EQ(host::textCell(0, 0).character, 'G');
        // Every code from 0 to 255 shows its own rows of the file.
        for (int code = 0; code < 256; ++code) {
            // Code 200 goes to row 2, column 40. The codes need 4 rows, and even the tallest font
            // leaves 12.
            setCursor(static_cast<uint8_t>(code / 80), static_cast<uint8_t>(code % 80), 0);
            writeCharAttr(static_cast<uint8_t>(code), 0x07, 0);
        }
        const std::string file = fontBytes(c.height, c.size);
        host::IndexedImage screen = host::renderDisplayedScreen();
        for (int code = 0; code < 256; ++code)
            for (int r = 0; r < c.height; ++r) {
                const uint8_t bits =
                    static_cast<uint8_t>(file[fontFileHeaderBytes + code * c.height + r]);
                // The first eight dots of a cell are compared with the file's bits; a further dot
                // is left unchecked.
                for (int x = 0; x < 8; ++x)
                    ASSERT_EQ(
                        screen.at(code % 80 * host::vgaTextCellWidth + x, code / 80 * c.height + r),
                        (bits & (0x80 >> x)) ? 7 : 0)
                        << "height " << c.height << " code " << code << " row " << r;
            }
    }
}

}  // namespace
