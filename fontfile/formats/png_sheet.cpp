// A PNG sheet of the 256 glyphs: 16 x 16 cells of 8 x H pixels, character c
// at column c mod 16 and row c div 16, lit pixels white on black. Read
// from any colour type: a pixel is lit when it is brighter than half.
#include <png.h>

#include "fontfile/formats/font.h"

namespace fontformats {

namespace {

constexpr int cellsAcross = 16;
constexpr int sheetWidth = cellsAcross * glyphWidth;

}  // namespace

ReadResult readPng(std::span<const uint8_t> bytes) {
    ReadResult result;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        result.error = std::string("not a readable PNG (") + image.message + ")";
        return result;
    }
    const unsigned width = image.width, height = image.height;
    const bool shaped = width == sheetWidth && height % cellsAcross == 0 &&
                        height / cellsAcross >= 1 && height / cellsAcross <= maxHeight;
    if (!shaped) {
        png_image_free(&image);
        result.error = "a sheet is 128 pixels wide and 16 x H high for H of 1 to 32 (16 x 16 cells of 8 x H), not " +
                       std::to_string(width) + " x " + std::to_string(height);
        return result;
    }
    // Grey with alpha: a pixel's light is its grey weighed by its cover.
    image.format = PNG_FORMAT_GA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        result.error = std::string("the PNG is damaged (") + image.message + ")";
        png_image_free(&image);
        return result;
    }
    const int h = static_cast<int>(height / cellsAcross);
    result.font.height = h;
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const uint8_t* p = &pixels[(y * width + x) * 2];
            if (p[0] * p[1] <= 255 * 255 / 2) continue;
            const int code = static_cast<int>(y / h * cellsAcross + x / glyphWidth);
            result.font.glyphs[code][y % h] |= static_cast<uint8_t>(0x80 >> (x % glyphWidth));
        }
    }
    result.info = {"PNG sheet", glyphWidth, h, glyphCount, false, glyphCount};
    return result;
}

std::string writePng(const Font& font, std::vector<uint8_t>& out) {
    const int h = font.height;
    std::vector<uint8_t> pixels(static_cast<size_t>(sheetWidth) * cellsAcross * h);
    for (int code = 0; code < glyphCount; ++code) {
        const int left = code % cellsAcross * glyphWidth, top = code / cellsAcross * h;
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < glyphWidth; ++x)
                if (font.glyphs[code][r] & (0x80 >> x))
                    pixels[static_cast<size_t>(top + r) * sheetWidth + left + x] = 0xFF;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = sheetWidth;
    image.height = static_cast<png_uint_32>(cellsAcross * h);
    image.format = PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) {
        return std::string("cannot make the PNG (") + image.message + ")";
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
        out.clear();
        return std::string("cannot make the PNG (") + image.message + ")";
    }
    out.resize(size);
    return "";
}

}  // namespace fontformats
