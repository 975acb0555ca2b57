// Drawing straight into mode 10h display memory through the graphics
// controller: pixels, glyph rows and characters, the same pixels as the
// BIOS calls (AH=0Ch, AH=09h) that anything else goes to.
#include <string.h>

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

// Where characters go: into the pixels of mode 10h's display memory (a
// plain colour on page 0 or 1 with the BIOS's 14-line characters), into
// the cells of a colour text mode's page, or else to the BIOS.
enum class CharacterPath : uint8_t { bios, pixels, cells };

CharacterPath characterPath(uint8_t colour, uint8_t page) {
    const uint8_t mode = dos::peekFar(biosDataSegment, biosVideoMode);
    if (dos::videoThroughBios) return CharacterPath::bios;
    if ((mode | 1) == videoModeText80x25)
        return page < biosCursorPages ? CharacterPath::cells : CharacterPath::bios;
    return page <= lastDirectPage && !(colour & xorColourBit) && mode == videoModeEga640x350 &&
                   dos::peekFar(biosDataSegment, biosCharHeight) == cellHeight
               ? CharacterPath::pixels
               : CharacterPath::bios;
}

uint16_t cursorWord(uint8_t page) {
    return static_cast<uint16_t>(biosCursors + 2 * page);
}

// A character cell of mode 10h at `offset` from its 14 rows at
// `tableSegment`:`from`, in the colour prepared on black with the bit mask
// open: two rows a step, each byte one store.
inline void copyCell(uint16_t offset, uint16_t tableSegment, uint16_t from) {
    uint32_t to = offset;
    uint32_t rows = from;
    uint16_t pairs = cellHeight / 2;
    asm volatile(
        "mov %w3, %%fs\n\tmov %w4, %%gs\n"
        "1:\n\t"
        "lodsw %%gs:(%%si), %%ax\n\t"
        "movb %%al, %%fs:(%%edi)\n\t"
        "movb %%ah, %%fs:80(%%edi)\n\t"
        "addl $160, %%edi\n\t"
        "decw %%cx\n\t"
        "jnz 1b"
        : "+D"(to), "+S"(rows), "+c"(pairs)
        : "r"(displaySegment), "r"(tableSegment)
        : "eax", "memory", "cc");
}

// The `count` characters of `text` from the
// cursor of `page` on, as the BIOS's AH=09h would write each and move the
// cursor on after it: in mode 10h into display memory from the table the
// BIOS itself uses (INT 43h), in a colour text mode straight into the page's
// cells, the cursor set once at the end (with `moveCursor`; else it stays).
// A cell off the screen goes to the BIOS at the cursor.
void writeCharacters(const char* text, uint16_t count, uint8_t colour, uint8_t page,
                     CharacterPath path, bool moveCursor) {
    const uint16_t cursor = dos::peekFarWord(biosDataSegment, cursorWord(page));
    uint8_t column = static_cast<uint8_t>(cursor);
    uint8_t row = static_cast<uint8_t>(cursor >> 8);
    const bool cells = path == CharacterPath::cells;
    const uint8_t columns =
        cells ? static_cast<uint8_t>(dos::peekFar(biosDataSegment, biosColumns)) : textColumns;
    const uint8_t rows =
        cells ? static_cast<uint8_t>(dos::peekFar(biosDataSegment, biosRowsLess1) + 1) : textRows;
    const uint16_t pageStart =
        cells ? static_cast<uint16_t>(page * dos::peekFarWord(biosDataSegment, biosPageBytes))
              : static_cast<uint16_t>(page * pageBytes);
    const uint16_t tableSegment = dos::peekFarWord(0, graphicsCharsVector + 2);
    const uint16_t tableOffset = dos::peekFarWord(0, graphicsCharsVector);
    bool prepared = false;
    for (const char* c = text; count != 0; ++c, --count) {
        const uint8_t character = static_cast<uint8_t>(*c);
        if (row >= rows || column >= columns) {
            dos::pokeFarWord(biosDataSegment, cursorWord(page),
                             static_cast<uint16_t>(row << 8 | column));
            dos::biosWriteCharAttr(character, colour, page);
            prepared = false;
        } else if (cells) {
            dos::pokeFarWord(textSegment,
                             static_cast<uint16_t>(pageStart + 2 * (row * columns + column)),
                             static_cast<uint16_t>(colour << 8 | character));
        } else {
            if (!prepared) {
                prepareColours(colour, 0);  // one colour on black always takes one write
                setRegister(gcBitMask, &known.bitMask, 0xFF);
                prepared = true;
            }
            copyCell(static_cast<uint16_t>(pageStart + row * (cellHeight * bytesPerLine) + column),
                     tableSegment, static_cast<uint16_t>(tableOffset + character * cellHeight));
        }
        if (column < columns - 1) {
            ++column;
        } else {
            column = 0;
            ++row;
        }
    }
    if (moveCursor) setCursor(row, column, page);
}

}  // namespace

void writeCharAttr(uint8_t character, uint8_t colour, uint8_t page) {
    const CharacterPath path = characterPath(colour, page);
    if (path == CharacterPath::bios) {
        dos::biosWriteCharAttr(character, colour, page);
        return;
    }
    const char text = static_cast<char>(character);
    writeCharacters(&text, 1, colour, page, path, false);
}

void writeTextAttr(const char* text, uint8_t colour, uint8_t page) {
    const CharacterPath path = characterPath(colour, page);
    if (path != CharacterPath::bios) {
        writeCharacters(text, static_cast<uint16_t>(strlen(text)), colour, page, path, true);
        return;
    }
    uint8_t row = 0, column = 0;
    getCursor(page, &row, &column);
    for (const char* c = text; *c != '\0'; ++c) {
        dos::biosWriteCharAttr(static_cast<uint8_t>(*c), colour, page);
        if (column < textColumns - 1) {
            ++column;
        } else {
            column = 0;
            ++row;
        }
        setCursor(row, column, page);
    }
}

void plotPixelBlock(int16_t x, int16_t y, uint16_t width, uint16_t height, uint8_t colour) {
    const int16_t lastX = static_cast<int16_t>(x + width - 1);
    const int16_t lastY = static_cast<int16_t>(y + height - 1);
    if (dos::videoThroughBios || width == 0 || height == 0 ||
        static_cast<uint16_t>(x) >= displayWidth || static_cast<uint16_t>(lastX) >= displayWidth ||
        static_cast<uint16_t>(y) >= displayHeight ||
        static_cast<uint16_t>(lastY) >= displayHeight || (colour & xorColourBit)) {
        for (int16_t j = y; j < y + static_cast<int16_t>(height); ++j)
            for (int16_t i = x; i <= lastX; ++i) plotPixel(i, j, colour);
        return;
    }
    // Set/reset gives every plane its colour: a column of bytes at a time,
    // the bit mask cutting the ends (set with each column: a blank slot row
    // of the panel is two columns of two bytes, where a check of the mask
    // held would cost more than the write), each byte written with XCHG,
    // whose read loads the latches for the pixels the mask keeps.
    prepareColours(colour, colour);
    reachDisplay();
    const uint16_t top = static_cast<uint16_t>(drawingPageOffset + y * bytesPerLine);
    const uint16_t last = static_cast<uint16_t>(lastX >> 3);
    uint8_t mask = static_cast<uint8_t>(0xFF >> (x & 7));
    for (uint16_t column = static_cast<uint16_t>(x >> 3); column <= last; ++column) {
        if (column == last) mask = static_cast<uint8_t>(mask & (0xFF << (7 - (lastX & 7))));
        known.bitMask = mask;
        uint32_t at = static_cast<uint16_t>(top + column);
        uint16_t rows = height;
        asm volatile(
            "movb %b[mask], %%ah\n\t"
            "movb %[index], %%al\n\t"
            "outw %%ax, %%dx\n"
            "1:\n\t"
            "movb $0xFF, %%al\n\t"
            "xchgb %%al, %%fs:(%%edi)\n\t"
            "addl $80, %%edi\n\t"
            "decw %%cx\n\t"
            "jnz 1b"
            : "+D"(at), "+c"(rows)
            : [mask] "q"(mask), [index] "i"(gcBitMask), "d"(graphicsPort)
            : "eax", "memory", "cc");
        mask = 0xFF;
    }
    dos::graphicsControllerChanged = true;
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
