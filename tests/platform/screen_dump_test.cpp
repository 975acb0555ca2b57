// Screen dumps: indexed PNG files whose palette indexes are the colour numbers.
#include "platform/host/session/screen_dump.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/bios.h"
#include "platform/host/adapter/adapter.h"

namespace {

class ScreenDumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // SetUp makes up a name and no file, which the missing-file check relies on. The two
        // random numbers keep test processes that run at the same time from sharing a name.
        path = std::filesystem::temp_directory_path() /
               ("glym-dump-" + std::to_string(rd()) + "-" + std::to_string(rd()) + ".png");
        // The tests set modes, fonts and pages through calls that take no adapter object, so each
        // test starts from a reset one.
        host::resetAdapter(host::AdapterKind::vga);
    }
    // A test may end without having made the file; remove then returns false and does not throw.
    void TearDown() override { std::filesystem::remove(path); }
    std::filesystem::path path;
};

TEST_F(ScreenDumpTest, RoundTripKeepsEveryColourNumberAndTheSize) {
    const struct { int width, height; } sizes[] = {{640, 350}, {640, 400}, {640, 392}, {3, 1}};
    for (auto size : sizes) {
        host::IndexedImage image;
        image.width = size.width;
        image.height = size.height;
        image.pixels.resize(static_cast<size_t>(size.width) * size.height);
        // Since 7 and 16 share no factor, any 16 neighbouring pixels within a row of 640 show all
        // 16 colours. A row adds 640 * 7 = 4480, a multiple of 16, so without i / 640 the rows
        // would be alike and a mixed-up row would go unnoticed.
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = static_cast<uint8_t>((i * 7 + i / 640) % 16);
        // The writer's result is true on failure, the reader's on success, hence the opposite
        // assertions.
        ASSERT_FALSE(host::writeScreenPng(image, path.c_str()));
        host::IndexedImage back;
        ASSERT_TRUE(host::readScreenPng(path.c_str(), &back));
        EXPECT_EQ(back.width, size.width);
        EXPECT_EQ(back.height, size.height);
        EXPECT_EQ(back.pixels, image.pixels);
    }
}

TEST_F(ScreenDumpTest, TheFileIsAPaletteImageWithTheEgaColours) {
    setVideoMode(videoModeEga640x350);
    plotPixel(1, 1, 9);
    // The pixel is looked for on page 1, so that page must be on display before the dump is taken.
    setDisplayPage(1);
    ASSERT_FALSE(host::writeScreenPng(host::renderDisplayedScreen(), path.c_str()));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 350u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    EXPECT_EQ(image.colormap_entries, 16u);
    // Asking for RGB makes libpng expand the palette. This has to follow the checks of the stored
    // format, which it overwrites, and precede PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    auto colourAt = [&](int x, int y) {
        // Rows are packed without padding, three bytes a pixel: (1, 1) starts at byte (640 + 1) *
        // 3 = 1923.
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
        return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    };
    EXPECT_EQ(colourAt(1, 1), host::egaPalette[9]);
    EXPECT_EQ(colourAt(0, 0), host::egaPalette[0]);
    // Fixed values pin the table itself, as the checks above compare the file only with that
    // table.
    EXPECT_EQ(host::egaPalette[7], 0xAAAAAAu);
    EXPECT_EQ(host::egaPalette[12], 0xFF5555u);
}

TEST_F(ScreenDumpTest, TextScreensDumpAtTheirCellSize) {
    setVideoMode(videoModeText80x25);
    std::vector<uint8_t> font(256 * 14);
    loadUserFont(font.data(), 256, 0, 0, 14);
    host::IndexedImage screen = host::renderDisplayedScreen();
    ASSERT_FALSE(host::writeScreenPng(screen, path.c_str()));
    host::IndexedImage back;
    ASSERT_TRUE(host::readScreenPng(path.c_str(), &back));
    // 80 columns of 9 pixels make 720. The height stays 400 although 28 whole rows of 14 lines
    // fill just 392.
    EXPECT_EQ(back.width, 720);
    EXPECT_EQ(back.height, 400);
}

TEST_F(ScreenDumpTest, UnreadableFilesAreReported) {
    host::IndexedImage image;
    EXPECT_FALSE(host::readScreenPng(path.c_str(), &image)) << "missing file";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("not a png", f);
    std::fclose(f);
    EXPECT_FALSE(host::readScreenPng(path.c_str(), &image)) << "not a PNG";
    host::IndexedImage screen = host::renderDisplayedScreen();
    // The path now names an ordinary file, so nothing can be created beneath it and the write has
    // to fail.
    EXPECT_TRUE(host::writeScreenPng(screen, (path / "sub.png").c_str()));
}

}  // namespace
