// Drawing straight into mode 10h display memory through the graphics
// controller: pixels, glyph rows and characters, the same pixels as the
// BIOS calls (AH=0Ch, AH=09h) that anything else goes to.
#include "platform/bios.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"

namespace {

using namespace dos;  // the hardware's numbers
constexpr uint16_t displaySegment = graphicsSegment;
constexpr uint16_t drawingPageOffset = pageBytes;
constexpr int16_t displayWidth = 640;
constexpr int16_t displayHeight = 350;
constexpr uint8_t xorColourBit = 0x80;
// The character writer's cells: 8x14, 25 rows of 80, on pages 0 and 1 (the
// 64 KB at A000h).
constexpr uint8_t cellHeight = 14;
constexpr uint8_t textRows = 25;
constexpr uint8_t textColumns = 80;
constexpr uint8_t lastDirectPage = 1;

// The registers as the BIOS expects them: set/reset 0, its enable 0, the
// bit mask FFh.
constexpr uint8_t biosSetReset = 0, biosEnable = 0, biosBitMask = 0xFF;

constexpr dos::GraphicsController& known = dos::graphicsController;

inline void setRegister(uint8_t index, uint16_t* held, uint8_t value) {
    if (*held == value) return;
    *held = value;
    dos::outIndexed(graphicsPort, index, value);
    dos::graphicsControllerChanged = true;
}

// Sets up one write of a byte to give `setColour` where the data has a one
// and `clearColour` where it has a zero: the planes where both colours agree
// take them from set/reset, the others the data, or its complement. Colours
// that differ one way in some planes and the other way in others cannot be
// had like that and take two writes a byte. The pair is remembered, so that
// row after row in the same colours costs nothing to prepare.
void setUpColours(uint8_t setColour, uint8_t clearColour) {
    const uint8_t litOnly = static_cast<uint8_t>(setColour & ~clearColour);
    const uint8_t unlitOnly = static_cast<uint8_t>(clearColour & ~setColour);
    known.set = setColour;
    known.clear = clearColour;
    known.invert = unlitOnly != 0 ? 0xFF : 0x00;
    known.oneWrite = litOnly == 0 || unlitOnly == 0;
    if (!known.oneWrite) return;
    setRegister(gcSetReset, &known.setReset, static_cast<uint8_t>(setColour & clearColour));
    setRegister(gcEnableSetReset, &known.enable,
                static_cast<uint8_t>(~(setColour ^ clearColour) & 0x0F));
}

inline bool prepareColours(uint8_t setColour, uint8_t clearColour) {
    if (setColour != known.set || clearColour != known.clear) setUpColours(setColour, clearColour);
    return known.oneWrite;
}

// Display memory through FS, its segment loaded once for a run of bytes.
inline void reachDisplay() {
    asm volatile("mov %w0, %%fs" : : "r"(displaySegment));
}

// A read loads the latches with the byte's four planes: the pixels that the
// bit mask leaves out are written back from them.
inline void loadLatches(uint16_t offset) {
    uint8_t value;
    asm volatile("movb %%fs:(%k1), %0"
                 : "=q"(value)
                 : "r"(static_cast<uint32_t>(offset))
                 : "memory");
}

inline void storeDisplay(uint16_t offset, uint8_t value) {
    asm volatile("movb %b1, %%fs:(%k0)"
                 :
                 : "r"(static_cast<uint32_t>(offset)), "q"(value)
                 : "memory");
}

// The rows of a column eight pixels wide, one line apart, from `offset` (its
// first byte) and pixel `shift` within it, in the prepared colours, read
// from `segment`:`rows` (the glyph store or the BIOS's character table); at
// least one row. The rows go two at a time (an odd one first), each
// complemented where the colours need it and, when the column straddles two
// bytes, rotated right by the shift, which puts its pixels where they belong
// in both (its left part in the low bits of the first byte, its right part
// in the high bits of the second). Such a column goes down the left bytes
// and then the right, so that the bit mask is set twice a column rather than
// twice a row, and writes each byte with XCHG, whose read loads the latches:
// the bit mask then keeps the pixels beside the row. A column of whole bytes
// needs no latches.
#define GLYM_COLUMN_PASS(odd, pairs, done, store) \
    "shrb $1, %%ch\n\t"                                 \
    "jnc " #odd "f\n\t"                                 \
    "lodsb %%gs:(%%si), %%al\n\t"                       \
    "xorb %%bl, %%al\n\t"                               \
    store("al", "")                                     \
    "addl $80, %%edi\n"                                 \
    #odd ":\n\t"                                        \
    "testb %%ch, %%ch\n\t"                              \
    "jz " #done "f\n"                                   \
    #pairs ":\n\t"                                      \
    "lodsw %%gs:(%%si), %%ax\n\t"                       \
    "xorw %%bx, %%ax\n\t"                               \
    store("al", "") store("ah", "80")                   \
    "addl $160, %%edi\n\t"                              \
    "decb %%ch\n\t"                                     \
    "jnz " #pairs "b\n"                                 \
    #done ":\n\t"
#define GLYM_MERGE(reg, displacement) \
    "rorb %%cl, %%" reg "\n\txchgb %%" reg ", %%fs:" displacement "(%%edi)\n\t"
#define GLYM_STORE(reg, displacement) "movb %%" reg ", %%fs:" displacement "(%%edi)\n\t"

inline __attribute__((always_inline)) void writeColumn(uint16_t offset, uint8_t shift,
                                                       uint16_t segment, uint16_t rows,
                                                       uint8_t count) {
    uint32_t at = offset;
    uint32_t from = rows;
    uint16_t shiftAndCount = static_cast<uint16_t>(count << 8 | shift);
    uint16_t port = graphicsPort;
    uint16_t invert = static_cast<uint16_t>(known.invert << 8 | known.invert);
    asm volatile("mov %w0, %%fs\n\tmov %w1, %%gs" : : "r"(displaySegment), "r"(segment));
    asm volatile(
        "movb $0xFF, %%ah\n\t"
        "shrb %%cl, %%ah\n\t"
        "movb $8, %%al\n\t"
        "outw %%ax, %%dx\n\t"
        "testb %%cl, %%cl\n\t"
        "jz 20f\n\t"
        "pushl %%ecx\n\t"
        "pushl %%esi\n\t"
        "pushl %%edi\n\t"
        GLYM_COLUMN_PASS(1, 2, 3, GLYM_MERGE)
        "popl %%edi\n\t"
        "popl %%esi\n\t"
        "popl %%ecx\n\t"
        "incl %%edi\n\t"
        "movb $0xFF, %%ah\n\t"
        "shrb %%cl, %%ah\n\t"
        "notb %%ah\n\t"
        "movb $8, %%al\n\t"
        "outw %%ax, %%dx\n\t"
        GLYM_COLUMN_PASS(11, 12, 13, GLYM_MERGE)
        "jmp 30f\n"
        "20:\n\t"
        GLYM_COLUMN_PASS(21, 22, 23, GLYM_STORE)
        "30:"
        : "+D"(at), "+S"(from), "+c"(shiftAndCount), "+d"(port), "+b"(invert)
        :
        : "eax", "memory", "cc");
    // The bit mask is left as the last pass set it.
    known.bitMask = shift == 0 ? 0xFF : static_cast<uint8_t>(0xFF << (8 - shift));
    dos::graphicsControllerChanged = true;
}
#undef GLYM_COLUMN_PASS
#undef GLYM_MERGE
#undef GLYM_STORE

// Writes `data` to the pixels of the byte at `offset` that `mask` selects.
void writeMasked(uint16_t offset, uint8_t mask, uint8_t data) {
    if (mask == 0) return;
    setRegister(gcBitMask, &known.bitMask, mask);
    loadLatches(offset);
    storeDisplay(offset, data);
}

// A row in colours that take two writes: both from set/reset, the unlit
// pixels and then the lit ones.
void writeTwoColourRow(uint16_t offset, uint8_t shift, uint8_t bits, uint8_t setColour,
                       uint8_t clearColour) {
    reachDisplay();
    known.set = known.clear = dos::noColour;
    const uint16_t cover = static_cast<uint16_t>(0xFF00u >> shift);
    const uint16_t lit = static_cast<uint16_t>((static_cast<unsigned>(bits) << 8) >> shift);
    const uint16_t unlit = static_cast<uint16_t>(cover & ~lit);
    setRegister(gcEnableSetReset, &known.enable, 0x0F);
    setRegister(gcSetReset, &known.setReset, clearColour);
    writeMasked(offset, static_cast<uint8_t>(unlit >> 8), 0xFF);
    writeMasked(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(unlit), 0xFF);
    setRegister(gcSetReset, &known.setReset, setColour);
    writeMasked(offset, static_cast<uint8_t>(lit >> 8), 0xFF);
    writeMasked(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(lit), 0xFF);
}

}  // namespace

namespace dos {

bool graphicsControllerChanged = false;
bool videoThroughBios = false;

GraphicsController graphicsController;

void restoreGraphicsController() {
    graphicsControllerChanged = false;
    outIndexed(graphicsPort, gcBitMask, biosBitMask);
    outIndexed(graphicsPort, gcEnableSetReset, biosEnable);
    outIndexed(graphicsPort, gcSetReset, biosSetReset);
}

}  // namespace dos

namespace {

// Whether a character in `colour` on `page` is drawn here: a plain colour on
// page 0 or 1 of mode 10h with the BIOS's 14-line characters.
bool charactersDrawnHere(uint8_t colour, uint8_t page) {
    return !dos::videoThroughBios && page <= lastDirectPage && !(colour & xorColourBit) &&
           dos::peekFar(biosDataSegment, biosVideoMode) == videoModeEga640x350 &&
           dos::peekFar(biosDataSegment, biosCharHeight) == cellHeight;
}

uint16_t cursorWord(uint8_t page) {
    return static_cast<uint16_t>(biosCursors + 2 * page);
}

// The cell at `row`, `column` of `page`, from the BIOS's own table at
// INT 43h, which the caller has read.
__attribute__((noinline)) void drawCell(uint8_t character, uint8_t colour, uint8_t page,
                                        uint8_t row, uint8_t column, uint16_t tableSegment,
                                        uint16_t tableOffset) {
    prepareColours(colour, 0);  // one colour on black always takes one write
    writeColumn(
        static_cast<uint16_t>(page * pageBytes + row * (cellHeight * bytesPerLine) + column), 0,
        tableSegment, static_cast<uint16_t>(tableOffset + character * cellHeight), cellHeight);
}

}  // namespace

void writeCharAttr(uint8_t character, uint8_t colour, uint8_t page) {
    // In mode 10h a plain colour on page 0 or 1 is drawn here from the
    // table the BIOS itself would use; anything else goes to the BIOS.
    if (!charactersDrawnHere(colour, page)) {
        dos::biosWriteCharAttr(character, colour, page);
        return;
    }
    const uint16_t cursor = dos::peekFarWord(biosDataSegment, cursorWord(page));
    const uint8_t column = static_cast<uint8_t>(cursor);
    const uint8_t row = static_cast<uint8_t>(cursor >> 8);
    if (row >= textRows || column >= textColumns) {
        dos::biosWriteCharAttr(character, colour, page);
        return;
    }
    drawCell(character, colour, page, row, column, dos::peekFarWord(0, graphicsCharsVector + 2),
             dos::peekFarWord(0, graphicsCharsVector));
}

void writeTextAttr(const char* text, uint8_t colour, uint8_t page) {
    if (!charactersDrawnHere(colour, page)) {
        uint8_t row = 0, column = 0;
        getCursor(page, &row, &column);
        for (const char* c = text; *c != '\0'; ++c) {
            writeCharAttr(static_cast<uint8_t>(*c), colour, page);
            if (column < textColumns - 1) {
                ++column;
            } else {
                column = 0;
                ++row;
            }
            setCursor(row, column, page);
        }
        return;
    }
    // The cursor, the table and the colours are taken once for the run.
    const uint16_t cursor = dos::peekFarWord(biosDataSegment, cursorWord(page));
    uint8_t column = static_cast<uint8_t>(cursor);
    uint8_t row = static_cast<uint8_t>(cursor >> 8);
    const uint16_t tableSegment = dos::peekFarWord(0, graphicsCharsVector + 2);
    const uint16_t tableOffset = dos::peekFarWord(0, graphicsCharsVector);
    for (const char* c = text; *c != '\0'; ++c) {
        const uint8_t character = static_cast<uint8_t>(*c);
        if (row < textRows && column < textColumns) {
            drawCell(character, colour, page, row, column, tableSegment, tableOffset);
        } else {
            // Off the screen's cells the BIOS draws it, at the cursor.
            dos::pokeFarWord(biosDataSegment, cursorWord(page),
                             static_cast<uint16_t>(row << 8 | column));
            dos::biosWriteCharAttr(character, colour, page);
        }
        if (column < textColumns - 1) {
            ++column;
        } else {
            column = 0;
            ++row;
        }
    }
    dos::pokeFarWord(biosDataSegment, cursorWord(page), static_cast<uint16_t>(row << 8 | column));
}

void plotPixelColumn(int16_t x, int16_t y, uint16_t count, uint8_t colour) {
    if (dos::videoThroughBios || static_cast<uint16_t>(x) >= displayWidth ||
        static_cast<uint16_t>(y) >= displayHeight || count > displayHeight - y ||
        (colour & xorColourBit)) {
        for (uint16_t n = 0; n < count; ++n) plotPixel(x, static_cast<int16_t>(y + n), colour);
        return;
    }
    prepareColours(colour, colour);
    reachDisplay();
    setRegister(gcBitMask, &known.bitMask, static_cast<uint8_t>(0x80 >> (x & 7)));
    uint16_t offset = static_cast<uint16_t>(drawingPageOffset + y * bytesPerLine + (x >> 3));
    for (uint16_t n = 0; n < count; ++n, offset = static_cast<uint16_t>(offset + bytesPerLine)) {
        loadLatches(offset);
        storeDisplay(offset, 0xFF);
    }
}

void plotPixel(int16_t x, int16_t y, uint8_t colour) {
    if (dos::videoThroughBios || static_cast<uint16_t>(x) >= displayWidth ||
        static_cast<uint16_t>(y) >= displayHeight || (colour & xorColourBit)) {
        dos::biosPlotPixel(x, y, colour);
        return;
    }
    prepareColours(colour, colour);
    reachDisplay();
    writeMasked(static_cast<uint16_t>(drawingPageOffset + y * bytesPerLine + (x >> 3)),
                static_cast<uint8_t>(0x80 >> (x & 7)), 0xFF);
}

// What the quick path of plotGlyphRows leaves out: XOR colours, columns
// that leave the screen (pixel by pixel), colours not prepared yet, colours
// that take two writes a byte.
__attribute__((noinline)) static void plotGlyphRowsSlowly(int16_t x, int16_t y, const uint8_t* rows,
                                                          uint8_t count, uint8_t setColour,
                                                          uint8_t clearColour) {
    if (count == 0) return;
    if (static_cast<uint16_t>(y) > displayHeight - count ||
        static_cast<uint16_t>(x) > displayWidth - 8 || ((setColour | clearColour) & xorColourBit)) {
        for (uint8_t j = 0; j < count; ++j)
            for (int i = 0; i < 8; ++i)
                plotPixel(static_cast<int16_t>(x + i), static_cast<int16_t>(y + j),
                          (rows[j] & (0x80 >> i)) ? setColour : clearColour);
        return;
    }
    if (prepareColours(setColour, clearColour)) {
        // Prepared now, so the quick path takes them.
        plotGlyphRows(x, y, rows, count, setColour, clearColour);
        return;
    }
    const uint16_t offset = static_cast<uint16_t>(drawingPageOffset + y * bytesPerLine + (x >> 3));
    for (uint8_t j = 0; j < count; ++j)
        writeTwoColourRow(static_cast<uint16_t>(offset + j * bytesPerLine),
                          static_cast<uint8_t>(x & 7), rows[j], setColour, clearColour);
}

void plotGlyphRows(int16_t x, int16_t y, const uint8_t* rows, uint8_t count, uint8_t setColour,
                   uint8_t clearColour) {
    // The usual case first: the colours of the last rows, on the screen.
    if (setColour == known.set && clearColour == known.clear && known.oneWrite && count != 0 &&
        static_cast<uint16_t>(x) <= displayWidth - 8 &&
        static_cast<uint16_t>(y) <= displayHeight - count) {
        writeColumn(static_cast<uint16_t>(drawingPageOffset + y * bytesPerLine + (x >> 3)),
                    static_cast<uint8_t>(x & 7), dos::programSegment(), dos::offsetOf(rows), count);
        return;
    }
    plotGlyphRowsSlowly(x, y, rows, count, setColour, clearColour);
}

void plotGlyphRow(int16_t x, int16_t y, uint8_t bits, uint8_t setColour, uint8_t clearColour) {
    plotGlyphRows(x, y, &bits, 1, setColour, clearColour);
}
