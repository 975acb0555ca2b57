// icongen: writes the program's icon as DIR/glymora-N.png for the sizes the
// desktop's icon theme wants.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/sdl/icon.h"

namespace {

// Once the file is open, failures pass through ok, so the libpng structs and the file are released
// on one shared path.
bool writePng(const std::string& path, int size) {
    const std::vector<uint32_t> pixels = host::programIcon(size);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool ok = png && info;
    // libpng reports an error by jumping back here, where setjmp then returns nonzero; the
    // encoding block is skipped and the cleanup still runs.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, out);
        png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(size) * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * size + x];
                // The pixel has alpha in its top byte, then red, green and blue, but PNG stores
                // alpha last: 0x80FF4020 becomes FF 40 20 80.
                row[x * 4 + 0] = static_cast<png_byte>(p >> 16);
                row[x * 4 + 1] = static_cast<png_byte>(p >> 8);
                row[x * 4 + 2] = static_cast<png_byte>(p);
                row[x * 4 + 3] = static_cast<png_byte>(p >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // Closing comes first so that it happens even when ok is false; a failed final flush also
    // counts as failure.
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icongen DIR\n");
        return 2;
    }
    // The first failure ends the run, leaving the sizes already written in place.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string path = std::string(argv[1]) + "/glymora-" + std::to_string(size) + ".png";
        if (!writePng(path, size)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
