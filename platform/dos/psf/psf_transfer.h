// How GLYMORA.COM and GLYMPSF.COM, the program that reads and writes console
// fonts for it, hand a font over: in a block of memory from DOS beyond both
// programs' segments, which the editor holds and names to the other program
// by its segment on the command line:
//   GLYMPSF R ssss NAME   reads the PSF file NAME into the block
//   GLYMPSF W ssss        makes the bytes of a PSF of the font in the block,
//                         in the same block
// The block starts with a PsfTransfer; from psfTransferData on it holds the
// font (every glyph's rows, `height` bytes each, then the store's record of
// everything but its rows, fontfile/font_model.h) or, after W, the file.
#pragma once

#include <stdint.h>

#include "fontfile/psf_file.h"

struct PsfTransfer {
    uint8_t status;   // a PsfRead, or psfNotRun until the program has answered
    uint8_t version;  // 1 or 2: of the file read, or to write
    int16_t height;
    int32_t glyphs;
    uint32_t capacity;     // the block's bytes, set by the editor
    uint32_t detailBytes;  // the record's, after the rows
    uint32_t fileBytes;    // the PSF's, after W
};
constexpr uint8_t psfNotRun = 0xFF;
constexpr uint32_t psfTransferData = 32;
static_assert(sizeof(PsfTransfer) <= psfTransferData);

// The store's record of the file a PSF font came from: its version, all
// that a save back needs (the file's other facts are written as a PSF
// writer writes them).
constexpr uint32_t psfDetailBytes = 4;
constexpr char psf1Details[psfDetailBytes + 1] = "PSF1";
constexpr char psf2Details[psfDetailBytes + 1] = "PSF2";

// The block for a font read: 512 glyphs of 32 rows and a table of thousands
// of characters (platform_limits.h's companionBytes counts it in).
constexpr uint32_t psfReadTransferBytes = 40UL * 1024;
