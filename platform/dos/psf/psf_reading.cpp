// The PSF reader for the DOS programs that read console fonts (the loader):
// linked in by name, so that the editor's segment does without it.
#include "fontfile/psf_file.h"
#include "platform/files.h"

ForeignFontRead readDosPsf(const char*, FILE* file, GlyphStore* font, int16_t* height) {
    uint8_t version = 0;
    switch (readPsfFile(file, font, height, &version)) {
        case psfNone:
            return foreignFontNone;
        case psfRead:
            return foreignFontRead;
        default:
            return foreignFontUnusable;
    }
}
