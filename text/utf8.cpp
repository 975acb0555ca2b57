/*
 * Converts between UTF-8 bytes and code points without shared state; the decoder stores its
 * results only after the last check, so a caller can loop on the same position.
 */
#include "text/utf8.h"

// *at must be below length, because the lead byte is read before the length is checked.
bool decodeUtf8(const uint8_t* bytes, size_t length, size_t* at, char32_t* character) {
    const uint8_t first = bytes[*at];
    const int extra = first < 0x80             ? 0
                      : (first & 0xE0) == 0xC0 ? 1
                      : (first & 0xF0) == 0xE0 ? 2
                      : (first & 0xF8) == 0xF0 ? 3
                                               : -1;
    if (extra < 0 || *at + static_cast<size_t>(extra) >= length) return false;
    // The shift leaves the lead byte's payload bits: masks 1Fh, 0Fh and 07h for 1, 2 and 3 follow
    // bytes.
    char32_t value = extra == 0 ? first : first & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const uint8_t next = bytes[*at + static_cast<size_t>(i)];
        if ((next & 0xC0) != 0x80) return false;
        value = value << 6 | (next & 0x3F);
    }
    // Indexed by extra, to catch overlong forms: C0 80 gives 0, below 80h.
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < smallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    *at += static_cast<size_t>(extra) + 1;
    *character = value;
    return true;
}

size_t encodeUtf8(char32_t c, char out[utf8MostBytes]) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    // U+20AC becomes E2 82 AC here.
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}
