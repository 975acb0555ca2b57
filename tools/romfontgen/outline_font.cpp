/*
 * Turns single characters of a font into 8-pixel-wide, one-bit cells with FreeType. A successful
 * open must come first: it leaves the face, its pixel size and the rounded ascender that
 * renderCell uses to place each bitmap. Failures come back as text in error, while a character the
 * font lacks is a separate result that sets no error.
 */
#include "tools/romfontgen/outline_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace romfontgen {
namespace {

constexpr int kCellWidth = 8;

std::string unicodeName(char32_t character) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

// FT_Error_String returns null unless FreeType was built with its error strings, hence the texts
// given here.
std::string freetypeError(FT_Error code) {
    if (const char* text = FT_Error_String(code)) return text;
    switch (code) {
        case FT_Err_Unknown_File_Format:
            return "not a font FreeType can read";
        case FT_Err_Invalid_File_Format:
            return "broken font file";
        default:
            return "FreeType error " + std::to_string(code);
    }
}

}  // namespace

OutlineFont::~OutlineFont() {
    // The face goes first, because closing the library also frees the faces it still owns.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool OutlineFont::open(const char* path, int pixelsPerEm, std::string& error) {
    path_ = path;
    // FreeType's own message for a missing file says nothing useful.
    if (FILE* probe = std::fopen(path, "rb")) {
        std::fclose(probe);
    } else {
        error = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return false;
    }
    FT_Library library;
    FT_Error code = FT_Init_FreeType(&library);
    if (code) {
        error = "cannot start FreeType: " + freetypeError(code);
        return false;
    }
    // Stored before the face is opened, so the destructor releases the library even if a later
    // step fails.
    library_ = library;
    FT_Face face;
    code = FT_New_Face(library, path, 0, &face);
    if (code) {
        error = std::string("cannot open ") + path + ": " + freetypeError(code);
        return false;
    }
    face_ = face;
    code = FT_Set_Pixel_Sizes(face, 0, pixelsPerEm);
    if (code) {
        error = path_ + ": cannot set " + std::to_string(pixelsPerEm) +
                " pixels per em: " + freetypeError(code);
        return false;
    }
    // 26.6 fixed point; the pixel fonts' metrics are whole pixels at these sizes.
    ascender_ = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    return true;
}

OutlineFont::Result OutlineFont::renderCell(char32_t character, int cellHeight, uint8_t* cell,
                                            std::string& error) {
    FT_Face face = static_cast<FT_Face>(face_);
    // Cleared up front, so a missing character leaves a blank cell; cell must hold cellHeight
    // bytes.
    std::memset(cell, 0, cellHeight);
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0) return Result::Missing;
    FT_Error code = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
    if (!code) code = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
    if (code) {
        error = path_ + ": cannot render " + unicodeName(character) + ": " + freetypeError(code);
        return Result::Failed;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // A glyph without ink has no rows and passes, giving Drawn with a blank cell.
    if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        error = path_ + ": FreeType gave no monochrome bitmap";
        return Result::Failed;
    }
    // bitmap_top counts upward from the baseline, cell rows downward from the ascender: ascender
    // 14 and bitmap_top 10 start the bitmap at row 4.
    int top = ascender_ - face->glyph->bitmap_top;
    int left = face->glyph->bitmap_left;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        int y = top + static_cast<int>(row);
        if (y < 0 || y >= cellHeight) continue;
        // The pitch is signed and may include padding, so rows are stepped by it and not by width.
        const uint8_t* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            int x = left + static_cast<int>(column);
            if (x < 0 || x >= kCellWidth) continue;
            // With left 1, column 2 is tested with 0x20 and lands at x 3, setting 0x10.
            if (line[column / 8] & (0x80 >> (column % 8))) cell[y] |= 0x80 >> x;
        }
    }
    return Result::Drawn;
}

}  // namespace romfontgen
