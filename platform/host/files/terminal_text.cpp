// Control bytes of names and messages written out as \xHH.
#include "platform/host/files/terminal_text.h"

#include <cstdint>

#include "text/quoting.h"

namespace host {

std::string terminalText(std::string_view text, bool keepLineEnds) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    size_t at = 0;
    while (at < text.size()) {
        const size_t printable = printableBytes(bytes, text.size(), at);
        if (printable > 0 || (bytes[at] == '\n' && keepLineEnds)) {
            const size_t end = at + (printable > 0 ? printable : 1);
            out.append(text.substr(at, end - at));
            at = end;
        } else {
            // A C1 control in UTF-8 is written byte by byte, as a stray byte is.
            char quoted[quotedByteBytes];
            quoteByte(bytes[at++], quoted);
            out += quoted;
        }
    }
    return out;
}

}  // namespace host
