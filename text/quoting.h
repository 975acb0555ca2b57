// Text as it may go to a terminal: a name or a script may hold any byte, and
// one with ESC sequences in it could clear the screen or set the terminal's
// title. Control bytes are written as \xHH instead.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The bytes from bytes[at] (of `length`) that a terminal shows as one
// printable character: 1 for one from 20h to 7Eh, the sequence's length for
// a well-formed UTF-8 character from U+00A0 on; 0 for a control byte (C0,
// DEL, the lead byte of a C1 control in UTF-8) or a byte that is no part of
// a UTF-8 character, which is to be quoted.
size_t printableBytes(const uint8_t* bytes, size_t length, size_t at);

// The quoted form of a byte: \x and two upper-case hexadecimal digits.
constexpr size_t quotedByteBytes = 5;  // with the closing zero
void quoteByte(uint8_t byte, char out[quotedByteBytes]);
