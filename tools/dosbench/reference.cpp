// DOSREF.COM: the limit for PANELBEN.COM's redraws. It writes the very same
// pixels as the editor's font panel redraw and its whole working screen at
// start-up (8x14 ROM glyphs at height 14 on a VGA), as straight as display
// memory allows: the graphics controller set up once for each run of one
// colour, each byte of a glyph row or a character written with one
// instruction, and no calls between them. "DOSREF /SHOW" draws the working
// screen once and ends in mode 10h (for GLYM_SCREEN); without it, prints the
// time of each redraw in BIOS clock ticks.
#include <stdint.h>
#include <string.h>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/dos_calls.h"
#include "platform/dos/hardware.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::loader;

namespace {

using namespace dos;

constexpr uint16_t page1 = pageBytes;
constexpr uint8_t cellRows = 14;
constexpr uint8_t white = 15, lightGrey = 7, green = 2, black = 0;
constexpr uint16_t biosTicks = 0x6C;
constexpr int redraws = 40;

// The 8x14 ROM table, where INT 10h AX=1130h BH=2 says it is.
uint16_t romSegment, romOffset;

void findRomTable() {
    uint16_t ax = function(videoCharacterGenerator, fontInfoFunction), bx = 0x0200, cx, dx;
    uint16_t segment, offset;
    asm volatile(
        "pushl %%ebp\n\tpush %%es\n\tint $0x10\n\tmov %%es, %%si\n\tmov %%bp, %%di\n\t"
        "pop %%es\n\tpopl %%ebp"
        : "+a"(ax), "+b"(bx), "=c"(cx), "=d"(dx), "=S"(segment), "=D"(offset)
        :
        : "memory", "cc");
    romSegment = segment;
    romOffset = offset;
}

inline void gc(uint8_t index, uint8_t value) {
    outIndexed(graphicsPort, index, value);
}

// One colour everywhere a byte's mask lets through (set/reset enabled in
// every plane).
inline void solid(uint8_t colour) {
    gc(gcSetReset, colour);
    gc(gcEnableSetReset, 0x0F);
}

// `colour` where the data has a one, black where it has a zero.
inline void onBlack(uint8_t colour) {
    gc(gcSetReset, 0);
    gc(gcEnableSetReset, static_cast<uint8_t>(~colour & 0x0F));
}

inline void reach() {
    asm volatile("mov %w0, %%fs\n\tmov %w1, %%gs" : : "r"(graphicsSegment), "r"(romSegment));
}

// A write where the bit mask keeps the byte's other pixels: the read loads the latches.
inline void merge(uint16_t offset, uint8_t value) {
    asm volatile("xchgb %b0, %%fs:(%k1)"
                 : "+q"(value)
                 : "r"(static_cast<uint32_t>(offset))
                 : "memory");
}

inline void store(uint16_t offset, uint8_t value) {
    asm volatile("movb %b1, %%fs:(%k0)"
                 :
                 : "r"(static_cast<uint32_t>(offset)), "q"(value)
                 : "memory");
}

inline uint8_t rom(uint16_t at) {
    uint8_t value;
    asm volatile("movb %%gs:(%k1), %0" : "=q"(value) : "r"(static_cast<uint32_t>(at)) : "memory");
    return value;
}

inline uint16_t at(int x, int y) {
    return static_cast<uint16_t>(page1 + y * bytesPerLine + (x >> 3));
}

// Characters from (row, column) on, `colour` on black.
void text(const char* characters, uint8_t row, uint8_t column, uint8_t colour) {
    onBlack(colour);
    gc(gcBitMask, 0xFF);
    uint16_t cell = static_cast<uint16_t>(page1 + row * cellRows * bytesPerLine + column);
    for (const char* c = characters; *c; ++c, ++cell) {
        const uint16_t from =
            static_cast<uint16_t>(romOffset + static_cast<uint8_t>(*c) * cellRows);
        for (uint8_t r = 0; r < cellRows; ++r)
            store(static_cast<uint16_t>(cell + r * bytesPerLine),
                  rom(static_cast<uint16_t>(from + r)));
    }
}

void level(int x1, int x2, int y) {
    const uint16_t first = at(x1, y), last = at(x2, y);
    const uint8_t firstMask = static_cast<uint8_t>(0xFF >> (x1 & 7));
    const uint8_t lastMask = static_cast<uint8_t>(0xFF << (7 - (x2 & 7)));
    if (first == last) {
        gc(gcBitMask, firstMask & lastMask);
        merge(first, 0xFF);
        return;
    }
    gc(gcBitMask, firstMask);
    merge(first, 0xFF);
    gc(gcBitMask, 0xFF);
    for (uint16_t o = static_cast<uint16_t>(first + 1); o < last; ++o) store(o, 0xFF);
    gc(gcBitMask, lastMask);
    merge(last, 0xFF);
}

void upright(int x, int y1, int y2) {
    gc(gcBitMask, static_cast<uint8_t>(0x80 >> (x & 7)));
    for (int y = y1; y <= y2; ++y) merge(at(x, y), 0xFF);
}

void frame(int x1, int y1, int x2, int y2) {
    upright(x1, y1, y2);
    level(x1, x2, y2);
    upright(x2, y1, y2);
    level(x1, x2, y1);
}

// Glyphs' 14 rows from the ROM table, white on light grey, at (x, y) with
// x at pixel 4 or 5 of its byte: the left bytes of every glyph, then the
// right ones, the bit mask set once for each.
struct Place {
    uint8_t character;
    int16_t x, y;
};

void glyphs(const Place* places, int count) {
    gc(gcSetReset, lightGrey & white);
    gc(gcEnableSetReset, static_cast<uint8_t>(~(white ^ lightGrey) & 0x0F));
    for (int half = 0; half < 2; ++half) {
        const uint8_t shift = static_cast<uint8_t>(places[0].x & 7);
        const uint8_t mask = static_cast<uint8_t>(0xFF >> shift);
        gc(gcBitMask, half == 0 ? mask : static_cast<uint8_t>(~mask));
        for (int g = 0; g < count; ++g) {
            const uint16_t from = static_cast<uint16_t>(romOffset + places[g].character * cellRows);
            const uint16_t to = static_cast<uint16_t>(at(places[g].x, places[g].y) + half);
            for (uint8_t r = 0; r < cellRows; ++r) {
                const uint8_t bits = rom(static_cast<uint16_t>(from + r));
                merge(static_cast<uint16_t>(to + r * bytesPerLine),
                      static_cast<uint8_t>(bits >> shift | bits << (8 - shift)));
            }
        }
    }
}

Place slots[256];
Place preview[8];

constexpr char banner[] =
    "                       WORKING. Please Wait....                             ";
constexpr char blank[] =
    "                                                                            ";
constexpr char legendFirst[] =
    "F1 Load 8x8     F2 Load 8x14     F3 Load 8x16    F4 Load User   F5 Save As C";
constexpr char legendSecond[] =
    "F6 Save As Bin  F7 Set Height    F8 Up    F9 Down     \x11\xD9 Edit       Esc Quit ";

// The info box's name line: the name in a field of 40.
char fontNameLine[58];

void legend() {
    text(legendFirst, 20, 2, green);
    text(legendSecond, 22, 2, green);
}

void panel() {
    reach();
    text(banner, 20, 2, lightGrey);
    text(blank, 22, 2, lightGrey);
    glyphs(slots, 256);
    // Rows 14 and 15 of each slot black, nine pixels wide.
    solid(black);
    gc(gcBitMask, 0x0F);
    for (const Place& s : slots)
        for (int r = 14; r < 16; ++r) merge(at(s.x, s.y + r), 0);
    gc(gcBitMask, 0xF8);
    for (const Place& s : slots)
        for (int r = 14; r < 16; ++r) merge(static_cast<uint16_t>(at(s.x, s.y + r) + 1), 0);
    glyphs(preview, 8);
    solid(black);
    for (int y = 231; y <= 234; ++y) level(597, 629, y);
    legend();
}

void workingScreen() {
    reach();
    solid(lightGrey);
    frame(0, 4, 97, 266);
    frame(103, 4, 639, 169);
    frame(103, 175, 584, 266);
    frame(588, 175, 639, 266);
    frame(0, 272, 639, 336);
    text(fontNameLine, 14, 15, lightGrey);
    text("CHARACTER HEIGHT 14", 16, 15, lightGrey);
    panel();
    // The edit grid of character 0 (blank in the ROM table): each cell's
    // left edge, the right edge and the level lines.
    onBlack(lightGrey);
    gc(gcBitMask, 0xFF);
    for (int y = 28; y < 28 + 14 * 14; ++y)
        for (int column = 0; column < 8; ++column)
            store(static_cast<uint16_t>(at(16, y) + column), 0x80);
    solid(lightGrey);
    upright(80, 28, 224);
    for (int y = 28; y <= 224; y += 14) level(16, 80, y);
    legend();
    solid(lightGrey);
    frame(105, 6, 117, 25);
}

uint16_t ticks() {
    return peekFarWord(biosDataSegment, biosTicks);
}

template <typename Draw>
uint16_t time(Draw draw) {
    const uint16_t edge = ticks();
    while (ticks() == edge) {
    }
    const uint16_t start = ticks();
    for (int i = 0; i < redraws; ++i) draw();
    return static_cast<uint16_t>(ticks() - start);
}

// Tenths of a millisecond a redraw, from ticks of 54.925 ms.
long tenths(uint16_t count) {
    return static_cast<long>(count) * 549250L / redraws / 1000;
}

}  // namespace

int programMain(int argc, char** argv) {
    for (int c = 0; c < 256; ++c)
        slots[c] = {static_cast<uint8_t>(c), static_cast<int16_t>(108 + 16 * (c % 33)),
                    static_cast<int16_t>(8 + 20 * (c / 33))};
    static const uint8_t previewCharacters[8] = {128, 129, 130, 131, 161, 162, 163, 164};
    for (int k = 0; k < 8; ++k)
        preview[k] = {previewCharacters[k], static_cast<int16_t>(597 + 8 * (k % 4)),
                      static_cast<int16_t>(k < 4 ? 203 : 217)};
    memset(fontNameLine, ' ', sizeof fontNameLine - 1);
    memcpy(fontNameLine, "FONT NAME        EGA (8x14)", 27);
    setVideoMode(videoModeEga640x350);
    findRomTable();
    if (argc == 2 && strcmp(argv[1], "/SHOW") == 0) {
        workingScreen();
        restoreGraphicsController();
        setDisplayPage(1);
        return 0;
    }
    setDisplayPage(1);
    const long panelTime = tenths(time(panel));
    const long screenTime = tenths(time(workingScreen));
    restoreGraphicsController();
    setVideoMode(videoModeText80x25);
    consoleWrite("panel redraw: %ld.%ld ms\n", panelTime / 10, panelTime % 10);
    consoleWrite("working screen: %ld.%ld ms\n", screenTime / 10, screenTime % 10);
    return 0;
}
