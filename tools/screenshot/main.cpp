// glymshot DUMP.png PICTURE.png: a screen dump (GLYM_SCREEN) as the window
// shows it, at 4:3 in 640 x 480 pixels, for the README's pictures. The
// picture has a palette of the colours it uses where they are at most 256
// (the window's sharp edges keep them few), else RGB; packed as tightly as
// libpng packs.
#include <png.h>

#include <cstdio>
#include <map>
#include <vector>

#include "platform/host/adapter/adapter.h"
#include "platform/host/sdl/picture_scaling.h"
#include "platform/host/session/screen_dump.h"

namespace {

constexpr int pictureWidth = 640;
constexpr int pictureHeight = 480;

bool writePicture(const std::vector<uint32_t>& rgb, const char* path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = pictureWidth;
    image.height = pictureHeight;
    std::map<uint32_t, uint8_t> colours;
    for (uint32_t c : rgb) {
        if (colours.size() > 256) break;
        colours.emplace(c & 0xFFFFFF, 0);
    }
    if (colours.size() <= 256) {
        std::vector<png_byte> map;
        for (auto& [colour, index] : colours) {
            index = static_cast<uint8_t>(map.size() / 3);
            map.push_back(static_cast<png_byte>(colour >> 16));
            map.push_back(static_cast<png_byte>(colour >> 8));
            map.push_back(static_cast<png_byte>(colour));
        }
        std::vector<png_byte> indices(rgb.size());
        for (size_t i = 0; i < rgb.size(); ++i) indices[i] = colours[rgb[i] & 0xFFFFFF];
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = static_cast<png_uint_32>(colours.size());
        return png_image_write_to_file(&image, path, 0, indices.data(), 0, map.data()) != 0;
    }
    std::vector<png_byte> bytes;
    for (uint32_t c : rgb)
        for (int shift : {16, 8, 0}) bytes.push_back(static_cast<png_byte>(c >> shift));
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path, 0, bytes.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: glymshot DUMP.png PICTURE.png\n");
        return 2;
    }
    host::IndexedImage screen;
    if (!host::readScreenPng(argv[1], &screen)) {
        std::fprintf(stderr, "glymshot: %s: not a screen dump\n", argv[1]);
        return 1;
    }
    if (!writePicture(host::scalePicture(screen, host::egaPalette, pictureWidth, pictureHeight),
                      argv[2])) {
        std::fprintf(stderr, "glymshot: %s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
