/*
 * Measures the printable character at a position, 0 if none, and spells single bytes as hex
 * escapes.
 */
#include "text/quoting.h"

#include "text/utf8.h"

size_t printableBytes(const uint8_t* bytes, size_t length, size_t at) {
    const uint8_t byte = bytes[at];
    if (byte >= 0x20 && byte < 0x7F) return 1;
    size_t next = at;
    char32_t character;
    // U+0080 to U+009F are control characters, so C2 85 (U+0085) gives 0.
    if (byte >= 0x80 && decodeUtf8(bytes, length, &next, &character) && character >= 0xA0)
        return next - at;
    return 0;
}

void quoteByte(uint8_t byte, char out[quotedByteBytes]) {
    constexpr char digits[] = "0123456789ABCDEF";
    out[0] = '\\';
    out[1] = 'x';
    // High half first: 0x1B gives 1, then B.
    out[2] = digits[byte >> 4];
    out[3] = digits[byte & 0x0F];
    out[4] = 0;
}
