// The thin video BIOS operations (INT 10h) that both programs draw through.
// Each operation stands for one BIOS service; the comments name the register
// values it is made of. On the host they drive an emulated EGA/VGA adapter,
// on DOS they are the interrupt calls themselves.
#pragma once

#include <stdint.h>

// Video modes used by the programs (INT 10h AH=00h, AL=mode).
enum VideoMode : uint8_t {
    videoModeText80x25 = 0x03,   // 80 x 25 colour text
    videoModeEga640x350 = 0x10,  // 640 x 350, 16 colours, 2 pages
};

// Selectors of INT 10h AX=1130h (BH) for the adapter's ROM font tables.
enum RomFontSelector : uint8_t {
    romFont8x14Selector = 2,  // 14 bytes a glyph
    romFont8x8Selector = 3,   // 8 bytes a glyph, all 256 glyphs
    romFont8x16Selector = 6,  // 16 bytes a glyph (VGA only)
};

// INT 10h AX=1A00h answers with AL = 1Ah when the service exists.
constexpr uint8_t displayCombinationSupported = 0x1A;
// INT 10h AH=12h is asked with BL = 10h; BL comes back unchanged without an EGA.
constexpr uint8_t egaInfoRequest = 0x10;

// Registers that come back from INT 10h AX=1A00h.
struct DisplayCombination {
    uint8_t al;                // 1Ah when the service answered
    uint8_t activeDisplay;     // BL: active display code
    uint8_t alternateDisplay;  // BH: alternate display code
};

// Registers that come back from INT 10h AH=12h, BL=10h.
struct EgaInfo {
    uint8_t bh;  // 0 colour mode in effect, 1 monochrome
    uint8_t bl;  // memory size; still 10h when no EGA answered
};

// AH=00h, AL=mode: sets the mode and clears all its display pages to black.
void setVideoMode(uint8_t mode);
// AH=05h, AL=page: shows that display page.
void setDisplayPage(uint8_t page);
// A VGA's text mode with characters 9 dots wide (as a mode set leaves it:
// 720 pixels a line) or 8 (640): the sequencer's clocking mode, the
// miscellaneous output register's dot clock and the attribute controller's
// panning, as no BIOS function sets them. Nothing on an EGA, whose
// characters are 8 dots wide.
void setNineDotCharacters(bool nine);
// AX=1003h, BL=1 or 0: bit 7 of a text attribute blinks its character (as
// a mode set leaves it), or gives a bright background. An EGA's BIOS has no
// such function: there the attribute controller's mode control register
// (index 10h, bit 3) is written directly. The BIOS data area's copy of the
// mode select register (40h:65h, bit 5) follows.
void setBlinking(bool blink);
// AH=02h, DH=row, DL=column, BH=page: moves that page's own cursor.
void setCursor(uint8_t row, uint8_t column, uint8_t page);
// AH=03h, BH=page: the page's cursor as last set, row first.
void getCursor(uint8_t page, uint8_t* row, uint8_t* column);
// AH=09h, AL=character, BL=colour, BH=page, CX=1: replaces the whole cell at
// the page's cursor with the adapter's own 8x14 pattern in the colour on
// black. The cursor does not move. On DOS a plain colour in mode 10h is
// drawn into display memory from the BIOS's own table instead of calling it:
// the same pixels, far cheaper.
void writeCharAttr(uint8_t character, uint8_t colour, uint8_t page);
// Each character of the zero-terminated `text` as writeCharAttr writes it,
// at the page's cursor, which moves a cell on after each (from column 79 to
// the start of the next row) and stays after the last: the BIOS's AH=13h
// with AL=1, without its control characters. On DOS mode 10h's characters
// go into display memory in one run, the cursor set once.
void writeTextAttr(const char* text, uint8_t colour, uint8_t page);
// AH=0Ch, AL=colour, BH=1, CX=x, DX=y: one pixel on display page 1. On DOS
// a plain colour on the screen is written into display memory directly.
void plotPixel(int16_t x, int16_t y, uint8_t colour);
// `width` x `height` pixels from (x, y) right and down, each as plotPixel
// draws it: an upright or a level line or a block in one call. On DOS a
// plain colour on the screen goes into display memory a column of bytes at a
// time, the bit mask set once for each.
void plotPixelBlock(int16_t x, int16_t y, uint16_t width, uint16_t height, uint8_t colour);
// Not a BIOS service but display memory written directly (through the
// graphics controller on an EGA or VGA): eight pixels of one glyph row on
// display page 1, x to x + 7 at line y, in `setColour` where `bits` has a one
// (bit 7 leftmost) and `clearColour` where it has a zero. The pixels are the
// ones eight plotPixel calls would give; far cheaper.
void plotGlyphRow(int16_t x, int16_t y, uint8_t bits, uint8_t setColour, uint8_t clearColour);
// The same for `count` rows from `rows` at lines y to y + count - 1: a
// glyph in one call.
void plotGlyphRows(int16_t x, int16_t y, const uint8_t* rows, uint8_t count, uint8_t setColour,
                   uint8_t clearColour);
// Where a ROM font table lies, as AX=1130h gives it: glyphs back to back,
// one byte a row. On DOS that is outside the program's own segment (a
// segment and an offset, and for the 8x8 set the place of characters 128 to
// 255, which an EGA keeps apart), so its bytes are read with
// readRomFontRows. Equal values name the same table; all zero, none.
struct RomFont {
    uint16_t segment;
    uint16_t offset;
    uint16_t upperSegment;
    uint16_t upperOffset;
    bool operator==(const RomFont&) const = default;
};
// AX=1130h, BH=selector: where the ROM font table lies.
RomFont readRomFont(uint8_t selector);
// Copies bytes first .. first + count - 1 of the table into `to` (row r of
// glyph c is byte c * the glyph's height + r).
void readRomFontRows(const RomFont& font, uint16_t first, uint8_t* to, uint16_t count);
// AX=1A00h: read display combination code.
DisplayCombination queryDisplayCombination();
// AH=12h, BL=10h: EGA information.
EgaInfo queryEgaInfo();
// AX=1110h, ES:BP=table, CX=count, DX=first, BL=block, BH=bytes a glyph:
// loads a user text font into character generator block `block` (0 to 3 on
// an EGA, 0 to 7 on a VGA; a mode set fills block 0 with the ROM font) and
// reprograms the character height.
void loadUserFont(const uint8_t* table, uint16_t count, uint16_t first, uint8_t block,
                  uint8_t height);

// The character map select value (INT 10h AX=1103h, BL): which block a text
// cell's character comes from. Bits 0 and 1 (and on a VGA bit 4 as the high
// bit) give the block for cells whose attribute has bit 3, the intensity
// bit, clear; bits 2 and 3 (and bit 5) the block for bit 3 set. A mode set
// leaves 0: block 0 for every cell, 256 characters.
enum CharacterMaps : uint8_t {
    characterMapsOneBlock = 0x00,
    // 512 characters: block 0 where bit 3 is clear, block 1 where it is set.
    characterMapsBlock1Bright = 0x04,
    // 512 characters the other way round: block 1 where bit 3 is clear.
    characterMapsBlock1Dim = 0x01,
};
constexpr uint8_t attributeIntensity = 0x08;
// AX=1103h, BL=maps: selects the blocks text mode shows.
void setCharacterMaps(uint8_t maps);

// The colours of text mode's sixteen colour numbers: `rgb` holds 16 red,
// green and blue values of 6 bits (0 to 63) each. On a VGA, AX=1010h for
// each of the DAC registers that the attribute controller's palette gives
// the sixteen numbers as a mode set leaves it (0-5, 14h, 7, 38h-3Fh); on an
// EGA, whose palette registers take two bits of each primary, AX=1000h with
// the nearest of its 64 colours. A mode set puts the standard colours back.
void setTextColours(const uint8_t* rgb);
