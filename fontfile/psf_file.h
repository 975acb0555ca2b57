// The Linux console's font files (PSF1 and PSF2, not gzipped) read into a
// glyph store with their Unicode tables and written from one, in plain C, as
// the DOS programs read and write them (the host reads and writes them with
// the converter's formats).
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

// Where the bytes of a PSF being written go, a piece at a time.
typedef void (*PsfSink)(void* context, const uint8_t* bytes, uint32_t count);
// Writes the font's first `height` rows as a PSF2, or a PSF1 when `psf1`, as
// the converter writes a font that came from no PSF of that version: a table
// unless the font has none (tableNone); a font without characters of its own
// lists code page 437's (and their equivalents) for its first 256 glyphs;
// each glyph's single characters first, then its sequences. PSF1 cannot
// name characters past U+FFFF: they are left out and counted in
// `beyondPsf1`. False, with nothing written, when the font cannot be a PSF
// of that version (no glyphs; PSF1 holds 256 or 512).
bool writePsfFile(const GlyphStore* store, int16_t height, bool psf1, PsfSink sink, void* context,
                  uint32_t* beyondPsf1);
