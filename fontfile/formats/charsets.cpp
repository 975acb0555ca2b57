// The character sets a font made from an outline font holds. Code page 437
// is the editor's and DOS's own order. The console's sets take their
// characters from the code pages of their scripts (ISO 8859-1 with the
// letters ISO 8859-15 adds, ISO 8859-2, ISO 8859-5 with the Ukrainian ghe,
// ISO 8859-7), the typographic punctuation that Windows-1252 placed beside
// Latin-1, and the console's own needs: code page 437's line and block
// characters at their own codes B0h-DFh (so that a VGA's ninth column joins
// the lines as it does in code page 437), ASCII at its own codes (so that a
// console without the table still shows it), a black square and the
// replacement character. The rest take the free codes in the order of their
// code points. Their union holds them all in 512 glyphs.
#include <algorithm>
#include <set>

#include "text/cp437.h"
#include "fontfile/formats/font.h"

namespace fontformats {

namespace {

using Characters = std::vector<char32_t>;

void addRange(Characters& out, char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c) out.push_back(c);
}

// The printable upper half (A0h-FFh) of each code page, without the no-break
// space and the soft hyphen, which show as the space and the hyphen.
Characters latin1() {
    Characters c;
    addRange(c, 0xA1, 0xAC);
    addRange(c, 0xAE, 0xFF);
    // ISO 8859-15's letters and the euro sign.
    for (char32_t x : {0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x20AC})
        c.push_back(x);
    return c;
}

Characters latin2() {
    // ISO 8859-2, A1h-FFh.
    static const char16_t upper[] = {
        0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
        0x0179, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
        0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2,
        0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
        0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158,
        0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103,
        0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE,
        0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F,
        0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};
    return Characters(std::begin(upper), std::end(upper));
}

Characters cyrillic() {
    // ISO 8859-5: Ё to Џ (without the soft hyphen's place), А to я, №, ё to
    // џ, §; and Ґ ґ.
    Characters c;
    addRange(c, 0x0401, 0x040C);
    addRange(c, 0x040E, 0x044F);
    addRange(c, 0x0451, 0x045C);
    for (char32_t x : {0x045E, 0x045F, 0x2116, 0x00A7, 0x0490, 0x0491}) c.push_back(x);
    return c;
}

Characters greek() {
    // ISO 8859-7 (2003), its defined characters from A1h.
    static const char16_t upper[] = {0x2018, 0x2019, 0x00A3, 0x20AC, 0x20AF, 0x00A6, 0x00A7, 0x00A8,
                                     0x00A9, 0x037A, 0x00AB, 0x00AC, 0x2015, 0x00B0, 0x00B1, 0x00B2,
                                     0x00B3, 0x0384, 0x0385, 0x0386, 0x00B7, 0x0388, 0x0389, 0x038A,
                                     0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F};
    Characters c(std::begin(upper), std::end(upper));
    addRange(c, 0x0390, 0x03A1);
    addRange(c, 0x03A3, 0x03CE);
    return c;
}

// What every console set has beside its script: typographic quotes,
// dashes, the bullet and the ellipsis, the euro sign, a black square and the
// replacement character.
Characters consoleCommon() {
    return {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
            0x201E, 0x2022, 0x2026, 0x20AC, 0x25A0, 0xFFFD};
}

constexpr int lineCodesFirst = 0xB0, lineCodesLast = 0xDF;

// A console set of `glyphs` glyphs: ASCII and code page 437's line and block
// characters at their codes, the rest of `script` and the common characters
// in the free codes by code point.
std::vector<Characters> consoleSet(const Characters& script, size_t glyphs) {
    std::vector<Characters> out(glyphs);
    std::set<char32_t> placed;
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        out[c] = {c};
        placed.insert(c);
    }
    for (int code = lineCodesFirst; code <= lineCodesLast; ++code) {
        out[static_cast<size_t>(code)] = {cp437Characters[code]};
        placed.insert(cp437Characters[code]);
    }
    // The no-break space and the soft hyphen show as the space and the hyphen.
    out[0x20].push_back(0x00A0);
    out[0x2D].push_back(0x00AD);
    std::set<char32_t> rest;
    for (char32_t c : script)
        if (!placed.count(c)) rest.insert(c);
    for (char32_t c : consoleCommon())
        if (!placed.count(c)) rest.insert(c);
    size_t slot = 0;
    for (char32_t c : rest) {
        while (slot < glyphs && !out[slot].empty()) ++slot;
        if (slot == glyphs) break;  // the sets are made to fit: a test checks they do
        out[slot] = {c};
    }
    return out;
}

}  // namespace

std::optional<Charset> charsetFromWord(std::string_view word) {
    for (Charset c : {Charset::cp437, Charset::latin1, Charset::latin2, Charset::cyrillic,
                      Charset::greek, Charset::consoleUnion})
        if (word == charsetName(c)) return c;
    return std::nullopt;
}

const char* charsetName(Charset charset) {
    switch (charset) {
        case Charset::cp437:
            return "cp437";
        case Charset::latin1:
            return "latin1";
        case Charset::latin2:
            return "latin2";
        case Charset::cyrillic:
            return "cyrillic";
        case Charset::greek:
            return "greek";
        case Charset::consoleUnion:
            return "union";
    }
    return "";
}

std::vector<Characters> charsetGlyphs(Charset charset) {
    switch (charset) {
        case Charset::cp437: {
            std::vector<Characters> out(glyphCount);
            // Glyph 0 (NUL) shows nothing; the others their character and
            // the ones that fonts let it stand for too.
            for (int c = 1; c < glyphCount; ++c) out[static_cast<size_t>(c)] = {cp437Characters[c]};
            for (size_t i = 0; i < cp437EquivalentCount; ++i)
                out[cp437Equivalents[i].code].push_back(cp437Equivalents[i].character);
            return out;
        }
        case Charset::latin1:
            return consoleSet(latin1(), glyphCount);
        case Charset::latin2:
            return consoleSet(latin2(), glyphCount);
        case Charset::cyrillic:
            return consoleSet(cyrillic(), glyphCount);
        case Charset::greek:
            return consoleSet(greek(), glyphCount);
        case Charset::consoleUnion: {
            Characters all = latin1();
            for (const Characters& part : {latin2(), cyrillic(), greek()})
                all.insert(all.end(), part.begin(), part.end());
            return consoleSet(all, 2 * glyphCount);
        }
    }
    return {};
}

}  // namespace fontformats
