// Limits of the DOS build that the core sizes its buffers by.
#pragma once

// The longest file name typed at a prompt: as many as the prompt's field
// shows.
constexpr int typedNameMostCharacters = 50;

// Room for the system's name of a file to save, with its terminating zero: a
// DOS path (drive, folders and name) is at most 80 characters.
constexpr unsigned savePathBytes = 128;

// The editor's glyph rows that stay in the segment: 64 glyphs of 16 rows or
// 32 of 32 (what the segment has room for beside the program). The others,
// and the font's table, lie beyond it (platform/far_memory.h) and come in
// through that window when they are reached.
constexpr unsigned nearGlyphRowBytes = 1024;

// A program here has no window to close: no key wait ever reads the close
// (scanClose), so the editor's answer to it is left out of the program.
constexpr bool windowCloses = false;

// Memory that the undo history leaves to the program that reads and writes
// console fonts for the editor (GLYMPSF.COM, run at F4 and F6 of a PSF): its
// 64 KB segment and a copy of the environment, and the block the font goes
// through (40 KB: 512 glyphs of 32 rows and a table of thousands of
// characters).
constexpr unsigned long companionBytes = 106UL * 1024;
