// Rasterizing the glyphs of a pixel-outline TrueType font into ROM font cells.
#pragma once

#include <cstdint>
#include <string>

namespace romfontgen {

class OutlineFont {
  public:
    OutlineFont() = default;
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;
    ~OutlineFont();

    // Opens the font and sets its size in pixels per em.
    bool open(const char* path, int pixelsPerEm, std::string& error);

    enum class Result { Drawn, Missing, Failed };
    // Renders a character in monochrome into a cell of 8 pixels by cellHeight
    // rows (one byte a row, bit 7 leftmost), the cell's top row on the font's
    // ascender line. Pixels outside the cell are dropped.
    Result renderCell(char32_t character, int cellHeight, uint8_t* cell, std::string& error);

  private:
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    int ascender_ = 0;
    std::string path_;
};

}  // namespace romfontgen
