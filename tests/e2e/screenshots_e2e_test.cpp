// The README's pictures (docs/screenshots, made by make screenshots): each
// key script has its picture, and each picture is what the editor draws now
// for its script, at 4:3 as the window shows it.
#include <gtest/gtest.h>
#include <png.h>

#include <set>
#include <string>
#include <vector>

#include "platform/host/adapter/adapter.h"
#include "platform/host/sdl/picture_scaling.h"
#include "tests/e2e/support/run_program.h"

namespace {

const std::filesystem::path pictures = std::filesystem::path(GLYM_SOURCE_DIR) / "docs/screenshots";

// A PNG's pixels as 0xRRGGBB, and its size.
bool readPicture(const std::filesystem::path& path, int* width, int* height,
                 std::vector<uint32_t>* pixels) {
    // libpng's simplified reader wants the struct zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format is set before PNG_IMAGE_SIZE, which depends on it. libpng then converts whatever
    // the file stores to three bytes a pixel, and the row stride of 0 below packs the rows without
    // gaps.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    pixels->clear();
    // Bytes 12 34 56 (hex) become 0x123456, the top byte staying 0.
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        pixels->push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
    return true;
}

TEST(Screenshots, EachPictureIsWhatTheEditorDrawsNowForItsScript) {
    // Names without their extensions, so that a.keys and a.png both give "a" and the two sets can
    // be compared whole.
    std::set<std::string> scripts, shots;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".keys") scripts.insert(name);
        if (entry.path().extension() == ".png") shots.insert(name);
    }
    EXPECT_EQ(scripts, shots) << "a script without its picture, or a picture without its script";
    // Two empty sets would be equal and the loop below would check nothing, so a minimum is asked
    // for.
    EXPECT_GE(scripts.size(), 4u);
    for (const std::string& name : scripts) {
        SCOPED_TRACE(name);
        TempDir dir;
        // The keys are read from the pictures' directory, but the screen is written to the
        // temporary one, so a run leaves the committed picture as it is.
        const ProgramRun run = runProgram(programPath("glymora"), {},
                                          {{"GLYM_VIDEO", "headless"},
                                           {"GLYM_ADAPTER", "vga"},
                                           {"GLYM_KEYS", (pictures / (name + ".keys")).string()},
                                           {"GLYM_SCREEN", (dir / "screen.png").string()}},
                                          dir.path());
        ASSERT_EQ(run.exitStatus, 3) << "the script did not run to its end: " << run.err;
        const std::vector<uint32_t> now =
            host::scalePicture(readScreen(dir / "screen.png"), host::egaPalette, 640, 480);
        int width = 0, height = 0;
        std::vector<uint32_t> committed;
        ASSERT_TRUE(readPicture(pictures / (name + ".png"), &width, &height, &committed));
        ASSERT_EQ(width, 640);
        ASSERT_EQ(height, 480);
        // The size checks above come first because the loop indexes both pictures by one count.
        // Differences are summed, which gives one message per picture instead of one per pixel.
        int differing = 0;
        for (size_t i = 0; i < now.size(); ++i) differing += (now[i] & 0xFFFFFF) != committed[i];
        EXPECT_EQ(differing, 0) << "pixels of docs/screenshots/" << name
                                << ".png that the editor no longer draws: make screenshots";
    }
}

}  // namespace
