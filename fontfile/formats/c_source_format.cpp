// The C source text, exactly as the editor's C export writes it.
#include "fontfile/c_source.h"
#include "fontfile/formats/font.h"

namespace fontformats {

namespace {

void append(void* context, const char* text) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    while (*text) out->push_back(static_cast<uint8_t>(*text++));
}

}  // namespace

void writeC(const Cp437Font& font, std::vector<uint8_t>& out) {
    out.clear();
    std::vector<uint8_t> rows;
    for (const GlyphRows& glyph : font.glyphs) rows.insert(rows.end(), glyph.begin(), glyph.end());
    writeCSource(rows.data(), maxHeight, font.height, append, &out);
}

}  // namespace fontformats
