// F4 and F6 of console fonts in GLYMORA.COM. Their reading and writing are
// GLYMPSF.COM's (tools/glympsf), which this runs from the folder GLYMORA.COM
// was started from and hands the font to through a block of memory beyond
// the segment (psf_transfer.h): the editor's segment keeps its room. Linked
// into the editor by name, as the loader links in the reader itself.
#include <string.h>

#include "fontfile/font_model.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/dos/psf/psf_transfer.h"
#include "platform/dos/runtime.h"
#include "platform/far_memory.h"
#include "platform/files.h"

namespace {

constexpr char companionName[] = "GLYMPSF.COM";
constexpr uint16_t pathBytes = 128;
constexpr uint16_t tailBytes = 128;

// The companion's path: the folder of the running program (whose path ends
// its environment, after the strings' empty one and a word) and its name.
bool companionPath(char* path) {
    const uint16_t environment = dos::peekFarWord(dos::programSegment(), dos::pspEnvironment);
    uint16_t at = 0;
    while (dos::peekFar(environment, at) != 0) {
        while (dos::peekFar(environment, at) != 0) ++at;
        ++at;
    }
    at = static_cast<uint16_t>(at + 3);
    uint16_t length = 0, folderEnd = 0;
    for (uint8_t c; (c = dos::peekFar(environment, at)) != 0; ++at) {
        if (length + sizeof companionName >= pathBytes) return false;
        path[length++] = static_cast<char>(c);
        if (c == '\\' || c == ':') folderEnd = length;
    }
    memcpy(path + folderEnd, companionName, sizeof companionName);
    return true;
}

struct ExecParameters {
    uint16_t environment;  // 0: a copy of the editor's
    uint16_t tailOffset, tailSegment;
    uint16_t fcb1Offset, fcb1Segment, fcb2Offset, fcb2Segment;
};

// The stack pointer while the companion runs: DOS may not keep SS:SP (or DS)
// through a program it runs, so it is put back from here through CS.
uint32_t stackWhileRunning;

// Runs the companion with `command`, `value` in `digits` hex digits (a
// block's segment, 4) and, where given, the file `name`; false when DOS
// could not run it.
bool runCompanion(char command, uint16_t value, int digits, const char* name) {
    char path[pathBytes];
    if (!companionPath(path)) return false;
    // The command tail: its length, " R ssss "NAME"", a carriage return.
    char tail[tailBytes];
    static constexpr char hex[] = "0123456789ABCDEF";
    uint16_t length = 1;
    tail[length++] = ' ';
    tail[length++] = command;
    tail[length++] = ' ';
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        tail[length++] = hex[(value >> shift) & 15];
    if (name != nullptr) {
        const size_t nameLength = strlen(name);
        if (length + nameLength + 4 >= tailBytes) return false;
        tail[length++] = ' ';
        tail[length++] = '"';
        memcpy(tail + length, name, nameLength);
        length = static_cast<uint16_t>(length + nameLength);
        tail[length++] = '"';
    }
    tail[0] = static_cast<char>(length - 1);
    tail[length] = '\r';
    const uint16_t segment = dos::programSegment();
    ExecParameters parameters = {0, dos::offsetOf(tail), segment, 0x5C, segment, 0x6C, segment};
    dos::settleVideo();
    uint16_t ax = dos::function(dos::dosExecute, 0);
    uint16_t bx = dos::offsetOf(&parameters), dx = dos::offsetOf(path);
    uint8_t failed;
    asm volatile(
        "pushl %%ebp\n\t"
        "movl %%esp, %%cs:%[stack]\n\t"
        "int $0x21\n\t"
        "movw %%cs, %%bx\n\t"
        "movw %%bx, %%ss\n\t"
        "movl %%cs:%[stack], %%esp\n\t"
        "movw %%bx, %%ds\n\t"
        "movw %%bx, %%es\n\t"
        "popl %%ebp\n\t"
        "setc %%cl"
        : "+a"(ax), "+b"(bx), "+d"(dx), "=c"(failed), [stack] "+m"(stackWhileRunning)
        :
        : "esi", "edi", "memory", "cc");
    dos::forgetGraphicsController();
    return !failed;
}

// The companion on `block`, its answer back in `transfer`; false when it
// did not run or answer.
bool runOnBlock(char command, FarBlock block, const char* name, PsfTransfer* transfer) {
    if (!runCompanion(command, static_cast<uint16_t>(block), 4, name)) return false;
    farRead(block, 0, transfer, sizeof *transfer);
    return transfer->status != psfNotRun;
}

// A part of the record of everything but the rows, at `at` of `block`.
struct RecordAt {
    FarBlock block;
    uint32_t at;
};

void recordPart(void* context, uint32_t offset, uint8_t* to, uint32_t bytes) {
    const RecordAt* record = static_cast<const RecordAt*>(context);
    farRead(record->block, record->at + offset, to, bytes);
}

// After W: the block that holds the file's bytes, until they are taken.
FarBlock fileBlock = 0;
uint32_t fileBytes = 0;

void dropFileBlock() {
    farFree(fileBlock);
    fileBlock = 0;
}

}  // namespace

ForeignFontRead readDosPsf(const char* name, FILE*, GlyphStore* font, int16_t* height) {
    const FarBlock block = farAllocate(psfReadTransferBytes);
    if (block == 0) return foreignFontUnusable;
    PsfTransfer transfer = {psfNotRun, 0, 0, 0, psfReadTransferBytes, 0, 0};
    farWrite(block, 0, &transfer, sizeof transfer);
    ForeignFontRead read = foreignFontUnusable;
    if (runOnBlock('R', block, name, &transfer)) {
        *height = transfer.height;
        const uint16_t rows = static_cast<uint16_t>(transfer.height);
        if (transfer.status == psfNone) {
            read = foreignFontNone;
        } else if (transfer.status == psfRead &&
                   reserveGlyphs(font, transfer.glyphs, transfer.height)) {
            font->glyphCount = transfer.glyphs;
            for (int32_t g = 0; g < transfer.glyphs; ++g)
                farRead(block, psfTransferData + static_cast<uint32_t>(g) * rows,
                        glyphRows(font, g), rows);
            RecordAt record = {block,
                               psfTransferData + static_cast<uint32_t>(transfer.glyphs) * rows};
            if (readFontDetailsFrom(font, transfer.detailBytes, recordPart, &record))
                read = foreignFontRead;
        }
    }
    farFree(block);
    return read;
}

ForeignFontSave writeDosPsf(const GlyphStore* font, int16_t height, uint32_t* count) {
    dropFileBlock();
    const uint16_t rows = static_cast<uint16_t>(height);
    const uint32_t rowBytes = static_cast<uint32_t>(font->glyphCount) * rows;
    const uint32_t record = fontDetailsBytes(font);
    // The file at its largest: the header, the rows, each glyph's separator
    // (two bytes in PSF1) and up to four bytes a word of the table; a font
    // without a table of its own lists code page 437's for 256 glyphs.
    const uint32_t file = 32 + rowBytes + 2 * static_cast<uint32_t>(font->glyphCount) +
                          4 * font->characterWords + 8 * bankGlyphs;
    const uint32_t bytes = psfTransferData + (file > rowBytes + record ? file : rowBytes + record);
    const FarBlock block = farAllocate(bytes);
    if (block == 0) return foreignSaveFailed;
    // A font read from a PSF1 goes back as one.
    const bool psf1 = font->detailBytes == psfDetailBytes &&
                      memcmp(font->details, psf1Details, psfDetailBytes) == 0;
    PsfTransfer transfer = {
        psfNotRun, static_cast<uint8_t>(psf1 ? 1 : 2), height, font->glyphCount, bytes, record, 0};
    farWrite(block, 0, &transfer, sizeof transfer);
    for (int32_t g = 0; g < font->glyphCount; ++g)
        farWrite(block, psfTransferData + static_cast<uint32_t>(g) * rows, glyphRowsToRead(font, g),
                 rows);
    uint8_t piece[64];
    for (uint32_t at = 0; at < record; at += sizeof piece) {
        const uint32_t part = record - at < sizeof piece ? record - at : sizeof piece;
        writeFontDetailsPart(font, at, piece, part);
        farWrite(block, psfTransferData + rowBytes + at, piece, part);
    }
    if (!runOnBlock('W', block, nullptr, &transfer) || transfer.status != psfRead) {
        farFree(block);
        return foreignSaveFailed;
    }
    fileBlock = block;
    fileBytes = *count = transfer.fileBytes;
    return foreignSaveBytes;
}

void dosPsfPart(uint32_t from, uint8_t* to, uint32_t bytes) {
    farRead(fileBlock, psfTransferData + from, to, bytes);
    // The last piece taken, the block goes back to DOS.
    if (from + bytes == fileBytes) dropFileBlock();
}

// The editor's screen dump for the tests is the companion's too ("D" and the
// character map select the editor last set, which an EGA cannot read back):
// it takes the dump's room in the segment. The far memory goes back first,
// so that there is memory to run it.
void dos::writeScreenDump() {
    if (!screenDumpAsked()) return;
    farBytesAvailable();  // the segment alone is held from here on
    releaseFarMemory();
    runCompanion('D', characterMapsSet, 2, nullptr);
}
