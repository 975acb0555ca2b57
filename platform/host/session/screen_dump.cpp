// Screens as 4-bit indexed-colour PNG files through libpng.
#include "platform/host/session/screen_dump.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/host/files/foreign_font.h"

namespace host {

namespace {

constexpr int paletteSize = 16;
// Four bits index exactly the 16 palette entries.
constexpr int bitsPerPixel = 4;

// Failures are reported by the result; libpng's own messages stay quiet.
void quietError(png_structp png, png_const_charp) {
    // An error handler of libpng must not return. The jump lands at the setjmp of writePng or
    // readPng, where the value 1 selects the clean-up branch.
    png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp: everything with a destructor lives in the
// callers, set up before setjmp.
bool writePng(FILE* file, const IndexedImage& image, png_bytep* rows, png_color* palette) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Reached with a null info or by a jump from a later libpng call; the destroy call copes with
    // both. png and info are set before setjmp and not changed until then, so their values still
    // hold after the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), bitsPerPixel, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, paletteSize);
    png_write_info(png, info);
    // The rows hold one byte per pixel; this has libpng pack two pixels into each byte of the
    // file.
    png_set_packing(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The vectors belong to the caller, so a jump skips no destructor. After a failure they may be
// partly filled and are to be discarded.
bool readPng(FILE* file, std::vector<uint8_t>* pixels, std::vector<png_bytep>* rows, int* width,
             int* height, Colours* colours) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    // Accepts plain palette images up to 16384 pixels a side, which bounds the pixel buffer at
    // 16384 * 16384 = 268435456 bytes.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || w == 0 || h == 0 ||
        w > 1u << 14 || h > 1u << 14) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_colorp palette = nullptr;
    int paletteColours = 0;
    // Entries beyond the sixteenth are ignored, and a shorter palette leaves the remaining colours
    // as the caller set them. Red 255, green 128, blue 0 becomes 0xFF8000.
    if (png_get_PLTE(png, info, &palette, &paletteColours) & PNG_INFO_PLTE)
        for (int i = 0; i < paletteColours && i < paletteSize; ++i)
            (*colours)[static_cast<size_t>(i)] = static_cast<uint32_t>(palette[i].red) << 16 |
                                                 static_cast<uint32_t>(palette[i].green) << 8 |
                                                 palette[i].blue;
    // Unpacks smaller depths to one byte per pixel, so that a row takes w bytes, as the buffer
    // below assumes.
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    png_read_update_info(png, info);
    // Must be sized before the row pointers are taken, as a later resize could move the pixels.
    pixels->resize(static_cast<size_t>(w) * h);
    rows->resize(h);
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = pixels->data() + static_cast<size_t>(y) * w;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

}  // namespace

Failure writeScreenPng(const IndexedImage& image, const char* path) {
    const auto cannotWrite = [path](std::string why) {
        return Error{std::string("cannot write the screen to ") + path, std::move(why), path};
    };
    // The row pointers are computed from width and height, so a pixel count that disagrees would
    // send libpng outside the buffer.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return cannotWrite("");
    // Works on a copy because the image is const and the pixels are masked to the 4 bits the file
    // can hold: 0x1F is written as 0x0F.
    std::vector<uint8_t> pixels(image.pixels);
    for (auto& p : pixels) p &= 0x0F;
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * image.width;
    png_color palette[paletteSize];
    for (int i = 0; i < paletteSize; ++i) {
        // The cast keeps the low 8 bits after the shift: 0xAA5500 splits into 0xAA, 0x55 and 0x00.
        palette[i].red = static_cast<png_byte>(image.colours[i] >> 16);
        palette[i].green = static_cast<png_byte>(image.colours[i] >> 8);
        palette[i].blue = static_cast<png_byte>(image.colours[i]);
    }
    // Through the one save sequence, as a font is saved: the dump's name may
    // be a link that another user put in a shared folder, or an old dump
    // that a failed write must not leave half overwritten.
    SaveTarget target;
    findSaveTarget(path, &target);
    // The flush belongs to the callback because stdio may report a full disk only when its buffer
    // is written out; the save then counts as failed.
    if (target.usable && saveThroughTempFile(&target, [&](FILE* file) {
                             return writePng(file, image, rows.data(), palette) &&
                                    std::fflush(file) == 0 && !std::ferror(file);
                         }) == saveDone)
        return std::nullopt;
    // The save sequence says why in the files' own way.
    return cannotWrite(lastFileProblem().reason);
}

bool readScreenPng(const char* path, IndexedImage* image) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    int width = 0, height = 0;
    // Starting values for palette entries the file does not supply.
    Colours colours = standardColours;
    bool read = readPng(file, &pixels, &rows, &width, &height, &colours);
    std::fclose(file);
    // *image is changed only after a complete read, so a failure leaves the caller's image as it
    // was.
    if (!read) return false;
    image->width = width;
    image->height = height;
    image->pixels = std::move(pixels);
    image->colours = colours;
    return true;
}

}  // namespace host
