// Names and messages as they go to a terminal: a file name may hold any byte
// but the slash and zero, and a name with ESC sequences in it could clear the
// screen or set the terminal's title.
#pragma once

#include <string>
#include <string_view>

namespace host {

// `text` with every byte that a terminal could take as a control written as
// \xHH: the C0 controls (but the line end where `keepLineEnds`), DEL, the C1
// controls in UTF-8, and bytes that are no part of a UTF-8 character.
// Printable characters, UTF-8 ones included, stay as they are.
std::string terminalText(std::string_view text, bool keepLineEnds = false);

}  // namespace host
