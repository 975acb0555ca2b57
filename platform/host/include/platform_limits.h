// Limits of the Linux build that the core sizes its buffers by.
#pragma once

// The longest file name typed at a prompt: the system's path limit (4096
// bytes with the terminating zero).
constexpr int typedNameMostCharacters = 4095;
