// Control bytes of names and messages written out as \xHH.
#include "platform/host/files/terminal_text.h"

#include <cstdint>
#include <cstdio>
#include <span>

#include "fontfile/formats/font.h"

namespace host {

std::string terminalText(std::string_view text, bool keepLineEnds) {
    std::string out;
    out.reserve(text.size());
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    size_t at = 0;
    while (at < bytes.size()) {
        const uint8_t byte = bytes[at];
        size_t next = at;
        char32_t character = 0;
        if ((byte >= 0x20 && byte < 0x7F) || (byte == '\n' && keepLineEnds)) {
            out += static_cast<char>(byte);
            ++at;
        } else if (byte >= 0x80 && fontformats::decodeUtf8(bytes, &next, &character) &&
                   character >= 0xA0) {
            out.append(text.substr(at, next - at));
            at = next;
        } else {
            // A C1 control in UTF-8 is written byte by byte, as a stray byte is.
            const size_t end = next > at ? next : at + 1;
            for (; at < end; ++at) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", bytes[at]);
                out += hex;
            }
        }
    }
    return out;
}

}  // namespace host
