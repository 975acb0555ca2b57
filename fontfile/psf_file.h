// The Linux console's font files (PSF1 and PSF2, not gzipped) read into a
// glyph store with their Unicode tables, in plain C stdio, as the DOS
// programs read them (the host reads them with the converter's formats).
#pragma once

#include <stdint.h>
#include <stdio.h>

#include "fontfile/font_model.h"

enum PsfRead : uint8_t {
    psfNone,      // the file is no PSF
    psfRead,      // the store holds the font
    psfRefused,   // a PSF, broken or of glyphs that cannot be used (not 8 wide, over 32 rows)
    psfNoMemory,  // a PSF, too large for the memory there is
};

// Whether the bytes start as a PSF1 or PSF2.
bool startsAsPsf(const uint8_t* bytes, size_t count);
// Reads the whole file from its start into `store` (empty): every glyph,
// and the table where the file has one (each glyph's single characters
// first, then its sequences, a character or sequence listed twice for a
// glyph kept once). `height` gets the file's glyph height where it says
// one, `version` 1 or 2. A refused or unread font leaves the store empty.
PsfRead readPsfFile(FILE* file, GlyphStore* store, int16_t* height, uint8_t* version);
