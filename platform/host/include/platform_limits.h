// Limits of the Linux build that the core sizes its buffers by.
#pragma once

// The longest file name typed at a prompt: the system's path limit (4096
// bytes with the terminating zero).
constexpr int typedNameMostCharacters = 4095;

// Room for the system's name of a file to save, with its terminating zero.
constexpr unsigned savePathBytes = 4096;

// The editor's glyph rows that stay in the program's own memory: here all of
// them (0: no limit).
constexpr unsigned nearGlyphRowBytes = 0;

// The window's close comes as a key (scanClose) that the editor's key waits
// answer with the exit question.
constexpr bool windowCloses = true;

// Memory that the undo history leaves to a program that reads and writes
// fonts for the editor: none, the host reads and writes every format itself.
constexpr unsigned long companionBytes = 0;
