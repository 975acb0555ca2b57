// glymload's file read, with failures injected into the stream calls it
// makes. A file is either installed exactly (every glyph row, at the height
// its size gives) or refused with exit status 1 before the video mode is
// touched.
//
// Input: byte 0 picks the failure (0 none, 1 a byte read, 2 a seek, 3 the
// size query), byte 1 after how many such calls it strikes; the rest is the
// content of the font file.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "fontfile/font_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/bios.h"
#include "platform/files.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/program.h"

// The harness is linked with --wrap for these calls, so that the loader's
// calls come here first.
extern "C" int __real_fgetc(FILE* file);
extern "C" int __real_fseek(FILE* file, long offset, int whence);
extern "C" long __real_ftell(FILE* file);

namespace {

enum Failure : uint8_t { noFailure, readFails, seekFails, sizeFails, failureKinds };

Failure failure = noFailure;
long callsBeforeFailure = 0;
bool struck = false;

bool strikes(Failure kind) {
    if (failure != kind) return false;
    if (callsBeforeFailure-- > 0) return false;
    struck = true;
    return true;
}

}  // namespace

extern "C" int __wrap_fgetc(FILE* file) {
    return strikes(readFails) ? EOF : __real_fgetc(file);
}
extern "C" int __wrap_fseek(FILE* file, long offset, int whence) {
    return strikes(seekFails) ? -1 : __real_fseek(file, offset, whence);
}
extern "C" long __wrap_ftell(FILE* file) {
    return strikes(sizeFails) ? -1 : __real_ftell(file);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzSilenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t* content = data + 2;
    const size_t contentSize = size - 2;
    fuzzSetMemoryFile(content, contentSize);

    host::resetAdapter(host::AdapterKind::vga);
    setVideoMode(videoModeEga640x350);
    failure = static_cast<Failure>(data[0] % failureKinds);
    // Reads fail anywhere in the glyph rows; seeks and size queries early.
    callsBeforeFailure = failure == readFails ? data[1] * 37L : data[1] % 4;
    struck = false;
    char program[] = "glymload";
    char name[] = "font.fnt";
    char* argv[] = {program, name, nullptr};
    const int status = programMain(2, argv);
    failure = noFailure;

    // A font of another format is installed as its reader gives it, or
    // refused; any other content is taken as a font file.
    GlyphStore foreignFont;
    initGlyphStore(&foreignFont);
    int16_t foreignHeight = 0;
    const ForeignFontRead foreign = readForeignFont("font.fnt", &foreignFont, &foreignHeight);
    long height = contentSize >= static_cast<size_t>(fontFileHeaderBytes)
                      ? static_cast<long>((contentSize - fontFileHeaderBytes) / 256)
                      : 0;
    if (foreign != foreignFontNone) height = foreign == foreignFontRead ? foreignHeight : 0;
    if (!struck && height >= 1 && height <= 32) {
        if (status != 0 || host::currentVideoMode() != videoModeText80x25) abort();
        if (host::textCharHeight() != height) abort();
        const host::AdapterState& a = host::adapter();
        for (int c = 0; c < 256; ++c)
            for (int r = 0; r < height; ++r)
                if (a.textFont[0][c * host::maxCharHeight + r] !=
                    (foreign != foreignFontRead   ? content[fontFileHeaderBytes + c * height + r]
                     : c < foreignFont.glyphCount ? glyphRows(&foreignFont, c)[r]
                                                  : 0))
                    abort();
    } else {
        if (status != 1 || host::currentVideoMode() != videoModeEga640x350) abort();
    }
    freeGlyphStore(&foreignFont);
    return 0;
}
