// GLYMPSF.COM: reads and writes console fonts (PSF1 and PSF2, not gzipped)
// for GLYMORA.COM, which runs it at F4 and F6 of a PSF. The editor's own
// segment has no room for a PSF reader and writer beside everything else;
// this program has its own 64 KB, and the font goes between the two through
// a block of memory beyond both (platform/dos/psf/psf_transfer.h). It shows
// nothing and reads no keys; the block's header gives the outcome. It also
// writes the editor's screen dump for the DOS tests, for the same room.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "fontfile/font_model.h"
#include "fontfile/psf_file.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/psf/psf_transfer.h"
#include "platform/dos/runtime.h"
#include "platform/far_memory.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::helper;

namespace {
// Where DOS keeps the segment of the program that ran this one, in its PSP.
constexpr uint16_t pspParent = 0x16;
}  // namespace

extern const char programShortHelp[] =
    "Reads and writes console fonts (PSF) for GLYMORA, which runs it.\n"
    "It is not run on its own: keep it in GLYMORA's folder.\n";

namespace {

FarBlock block = 0;
PsfTransfer transfer;

// A part of the record of everything but the rows, at `at` of the block.
struct RecordAt {
    uint32_t at;
};

void recordPart(void* context, uint32_t offset, uint8_t* to, uint32_t bytes) {
    farRead(block, static_cast<RecordAt*>(context)->at + offset, to, bytes);
}

// The font's rows and record into the block after its header.
bool putFont(const GlyphStore* store) {
    const uint32_t rows =
        static_cast<uint32_t>(store->glyphCount) * static_cast<uint32_t>(transfer.height);
    const uint32_t record = fontDetailsBytes(store);
    if (psfTransferData + rows + record > transfer.capacity) return false;
    const uint16_t height = static_cast<uint16_t>(transfer.height);
    for (int32_t g = 0; g < store->glyphCount; ++g)
        farWrite(block, psfTransferData + static_cast<uint32_t>(g) * height,
                 glyphRowsToRead(store, g), height);
    uint8_t piece[64];
    for (uint32_t at = 0; at < record; at += sizeof piece) {
        const uint32_t bytes = record - at < sizeof piece ? record - at : sizeof piece;
        writeFontDetailsPart(store, at, piece, bytes);
        farWrite(block, psfTransferData + rows + at, piece, bytes);
    }
    transfer.glyphs = store->glyphCount;
    transfer.detailBytes = record;
    return true;
}

PsfRead readFile(const char* name, GlyphStore* store) {
    FILE* file = fopen(name, "rb");
    if (file == nullptr) return psfRefused;
    uint8_t version = 0;
    const PsfRead read = readPsfFile(file, store, &transfer.height, &version);
    fclose(file);
    transfer.version = version;
    if (read != psfRead) return read;
    const bool kept = setStoreDetails(
        store, reinterpret_cast<const uint8_t*>(version == 1 ? psf1Details : psf2Details),
        psfDetailBytes);
    return kept && putFont(store) ? psfRead : psfNoMemory;
}

// The PSF's bytes go into the block from psfTransferData on, over the font
// it was made from (which the store holds by then).
uint32_t written = 0;
bool roomLeft = true;

void putBytes(void*, const uint8_t* bytes, uint32_t count) {
    if (psfTransferData + written + count > transfer.capacity) {
        roomLeft = false;
        return;
    }
    farWrite(block, psfTransferData + written, bytes, count);
    written += count;
}

PsfRead writeFile(GlyphStore* store) {
    if (transfer.glyphs < 1 || transfer.glyphs > mostFontGlyphs || transfer.height < 1 ||
        transfer.height > mostGlyphRows)
        return psfRefused;
    if (!reserveGlyphs(store, transfer.glyphs, transfer.height)) return psfNoMemory;
    store->glyphCount = transfer.glyphs;
    const uint16_t height = static_cast<uint16_t>(transfer.height);
    for (int32_t g = 0; g < transfer.glyphs; ++g)
        farRead(block, psfTransferData + static_cast<uint32_t>(g) * height, glyphRows(store, g),
                height);
    RecordAt record = {psfTransferData + static_cast<uint32_t>(transfer.glyphs) * height};
    if (!readFontDetailsFrom(store, transfer.detailBytes, recordPart, &record)) return psfNoMemory;
    uint32_t beyondPsf1 = 0;
    if (!writePsfFile(store, transfer.height, transfer.version == 1, putBytes, nullptr,
                      &beyondPsf1))
        return psfRefused;
    transfer.fileBytes = written;
    return roomLeft ? psfRead : psfNoMemory;
}

// `digits` hex digits in capitals, and nothing after them.
bool parseHex(const char* text, int digits, uint16_t* value) {
    *value = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return false;
        *value = static_cast<uint16_t>(*value << 4 | digit);
    }
    return text[digits] == 0;
}

// The bytes of the block at `segment` when it is one that the program that
// ran this one holds (DOS's memory control block, the paragraph before it,
// names its owner and its size), else 0: a segment typed by hand cannot
// make this program write over memory it was not given.
uint32_t parentBlockBytes(uint16_t segment) {
    const uint16_t control = static_cast<uint16_t>(segment - 1);
    const uint8_t kind = dos::peekFar(control, 0);
    const uint16_t owner = dos::peekFarWord(control, 1);
    const uint16_t parent = dos::peekFarWord(dos::programSegment(), pspParent);
    if ((kind != 'M' && kind != 'Z') || owner != parent) return 0;
    return static_cast<uint32_t>(dos::peekFarWord(control, 3)) * 16;
}

}  // namespace

int programMain(int argc, char** argv) {
    uint16_t value = 0;
    // D mm: the screen dump the DOS tests ask of the editor (GLYM_SCREEN),
    // with the character map select the editor last set.
    if (argc == 3 && strcmp(argv[1], "D") == 0 && parseHex(argv[2], 2, &value)) {
        char path[80];
        dos::characterMapsSet = static_cast<uint8_t>(value);
        if (dos::environment("GLYM_SCREEN", path, sizeof path)) dos::dumpScreen(path);
        return 0;
    }
    const bool reading = argc == 4 && strcmp(argv[1], "R") == 0;
    const bool writing = argc == 3 && strcmp(argv[1], "W") == 0;
    if ((!reading && !writing) || !parseHex(argv[2], 4, &value) || value == 0) {
        consoleWrite("GLYMPSF is run by GLYMORA at F4 and F6 of a PSF font.\n");
        return 1;
    }
    block = value;
    const uint32_t blockBytes = parentBlockBytes(value);
    if (blockBytes < psfTransferData) return 1;
    farRead(block, 0, &transfer, sizeof transfer);
    if (transfer.capacity < psfTransferData || transfer.capacity > blockBytes) return 1;
    GlyphStore store;
    initGlyphStore(&store);
    transfer.status = reading ? readFile(argv[3], &store) : writeFile(&store);
    freeGlyphStore(&store);
    farWrite(block, 0, &transfer, sizeof transfer);
    return 0;
}
