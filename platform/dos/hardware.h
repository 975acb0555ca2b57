// The PC's numbers that the DOS layer uses, each defined once: the BIOS and
// DOS function numbers (AH, or AX where AL is part of the function), the
// BIOS data area, display memory, and the EGA/VGA ports and register
// indices.
#pragma once

#include <stdint.h>

namespace dos {

// --- INT 10h, the video BIOS --------------------------------------------------
enum VideoFunction : uint8_t {
    videoSetMode = 0x00,
    videoSetCursor = 0x02,
    videoGetCursor = 0x03,
    videoSetPage = 0x05,
    videoWriteCharAttr = 0x09,
    videoWritePixel = 0x0C,
    videoGetMode = 0x0F,  // AL the mode, BH the displayed page
    videoPalette = 0x10,
    videoCharacterGenerator = 0x11,
    videoAlternateSelect = 0x12,
    videoDisplayCombination = 0x1A,
};
// AL of the character generator's functions.
constexpr uint8_t loadUserFontFunction = 0x10;         // AX=1110h
constexpr uint8_t selectCharacterMapsFunction = 0x03;  // AX=1103h, BL the map select value
constexpr uint8_t fontInfoFunction = 0x30;             // AX=1130h, BH the table
constexpr uint8_t romFont8x14Function = 0x11;          // AX=1111h: the 8x14 ROM set, rows recounted
constexpr uint8_t romFont8x16Function = 0x14;          // AX=1114h: the 8x16 ROM set (VGA)
constexpr uint8_t romFont8x8HighSelector = 4;          // the INT 1Fh table: characters 128 to 255
constexpr uint8_t modeNumberMask = 0x7F;               // AL bit 7 of a mode asks to keep memory
constexpr uint8_t graphicsMode10h = 0x10;

// --- INT 21h, DOS ------------------------------------------------------------
enum DosFunction : uint8_t {
    dosReadKey = 0x07,  // without echo
    dosKeyWaiting = 0x0B,
    dosSetVector = 0x25,      // AL the vector
    dosGetTime = 0x2C,        // DH the seconds
    dosBreakChecking = 0x33,  // AL 0 get, 1 set (DL)
    dosCreate = 0x3C,
    dosOpen = 0x3D,
    dosClose = 0x3E,
    dosRead = 0x3F,
    dosWrite = 0x40,
    dosDelete = 0x41,
    dosSeek = 0x42,
    dosRename = 0x56,
    dosCreateNew = 0x5B,
    dosExecute = 0x4B,         // AL 0: DS:DX the program, ES:BX its parameter block
    dosEnd = 0x4C,             // AL the status
    dosKeepResident = 0x31,    // AL the status, DX the paragraphs kept
    dosAllocateMemory = 0x48,  // BX the paragraphs: AX the block, or BX the most there are
    dosFreeMemory = 0x49,      // ES the block
    dosResizeMemory = 0x4A,    // ES the block, BX its paragraphs
    dosGetVector = 0x35,       // AL the vector: ES:BX
    dosDeviceInfo = 0x44,      // AL 0: DX the handle's device bits
};
constexpr uint16_t standardInput = 0;
constexpr uint16_t deviceConsoleInput = 0x81;  // a device, and the console's input
constexpr uint8_t breakVector = 0x23;
constexpr uint8_t criticalErrorVector = 0x24;
constexpr uint16_t standardOutput = 1;

// --- INT 33h, the mouse driver -------------------------------------------------
enum MouseFunction : uint16_t {
    mouseReset = 0x0000,     // AX FFFFh with a driver, BX the buttons
    mouseShow = 0x0001,      // the pointer's show count up (shown at 0)
    mouseHide = 0x0002,      // and down
    mouseState = 0x0003,     // BX the buttons (BH the wheel's turns), CX x, DX y
    mousePresses = 0x0005,   // BX a button: BX its presses since the last call, CX, DX the last
    mouseColumns = 0x0007,   // CX to DX: the pointer's range across
    mouseRows = 0x0008,      // and down
    mouseWheelApi = 0x0011,  // AX 574Dh ('WM') where the wheel API is, CX bit 0 a wheel
    mousePage = 0x001D,      // BX the display page the pointer is drawn on
};
constexpr uint8_t mouseVector = 0x33;
constexpr uint16_t mouseWheelSignature = 0x574D;
constexpr uint16_t mouseWheelPresent = 0x0001;
constexpr uint16_t mouseButtonMask = 0x0003;  // left and right; the middle one is not used

// --- INT 16h, the keyboard BIOS; INT 28h and INT 2Fh, idle ---------------------
// The extended keyboard's status (AH=11h): ZF clear while a key waits, nothing
// taken. The 84-key status (AH=01h) would pass over (and take away) the keys
// only the extended keyboard has, Ctrl+Up and Ctrl+Down among them.
constexpr uint8_t keyboardStatus = 0x11;
// INT 28h: DOS is idle (resident programs may run). INT 2Fh AX=1680h: this
// program gives up the rest of its time slice; AL 00h where a multitasker
// took it, 80h (unchanged) where nothing did.
constexpr uint16_t releaseTimeSlice = 0x1680;

// The registers' AX for a function and its AL.
constexpr uint16_t function(uint8_t ah, uint8_t al = 0) {
    return static_cast<uint16_t>(ah << 8 | al);
}

// --- memory --------------------------------------------------------------------
// Mode 10h display memory: four planes at A000h, 80 bytes a line, page 1
// 8000h bytes in; text mode's cells at B800h.
constexpr uint16_t graphicsSegment = 0xA000;
constexpr uint16_t textSegment = 0xB800;
constexpr uint16_t pageBytes = 0x8000;
constexpr uint16_t bytesPerLine = 80;
constexpr uint16_t planeBytes = 28000;  // 640 x 350 / 8
constexpr uint16_t fontPlaneBytes = 256 * 32;
// The BIOS data area: the mode, the cursor of each page (column, then row),
// the text rows less one, the character height; and the INT 43h vector, the
// graphics modes' character table that AH=09h draws from.
constexpr uint16_t biosDataSegment = 0x40;
constexpr uint16_t biosVideoMode = 0x49;
constexpr uint16_t biosCursors = 0x50;
constexpr uint16_t biosActivePage = 0x62;
constexpr uint16_t biosKeyboardFlags = 0x17;
constexpr uint8_t biosShiftFlags = 0x03;  // right and left Shift held
constexpr uint8_t biosCursorPages = 8;
constexpr uint16_t biosColumns = 0x4A;     // a word
constexpr uint16_t biosPageBytes = 0x4C;   // a word: the size of a display page
constexpr uint16_t biosModeSelect = 0x65;  // bit 5: attribute bit 7 blinks
constexpr uint8_t modeSelectBlink = 0x20;
constexpr uint16_t biosRowsLess1 = 0x84;
constexpr uint16_t biosCharHeight = 0x85;
constexpr uint16_t graphicsCharsVector = 0x43 * 4;

// --- EGA/VGA ports and registers ---------------------------------------------
constexpr uint16_t sequencerPort = 0x3C4;
constexpr uint8_t seqReset = 0;
constexpr uint8_t seqClockingMode = 1;  // bit 0: characters 8 dots wide
constexpr uint8_t seqMemoryMode = 4;
constexpr uint8_t seqCharacterMapSelect = 3;
// Character generator block 1 in plane 2 (block 0 at its start).
constexpr uint16_t fontBlock1Offset = 0x4000;
// The miscellaneous output register (written at 3C2h, read at 3CCh): bits
// 2 and 3 choose the dot clock, 0 for 25 MHz (640 dots), 1 for 28 MHz (720).
constexpr uint16_t miscOutputWrite = 0x3C2;
constexpr uint16_t miscOutputRead = 0x3CC;
constexpr uint8_t miscClockBits = 0x0C;
constexpr uint8_t miscClock28MHz = 0x04;
// The attribute controller: index and data on one port after a read of the
// input status register puts it at the index; bit 5 of the index keeps the
// display on. Its horizontal panning is 8 for 9-dot characters, 0 for 8.
constexpr uint16_t attributePort = 0x3C0;
constexpr uint16_t inputStatusPort = 0x3DA;
constexpr uint8_t attributeDisplayOn = 0x20;
constexpr uint8_t attrHorizontalPanning = 0x13;
// Its mode control register: in the colour text modes 08h, bit 3 making
// attribute bit 7 blink (else a bright background).
constexpr uint8_t attrModeControl = 0x10;
constexpr uint8_t attrModeBlink = 0x08;
constexpr uint8_t videoToggleBlinking = 0x03;      // AX=1003h
constexpr uint8_t videoSetPaletteRegister = 0x00;  // AX=1000h, BL register, BH value
constexpr uint8_t videoSetDacRegister = 0x10;  // AX=1010h, BX register, DH red, CH green, CL blue
constexpr uint16_t graphicsPort = 0x3CE;
// The CRT controller (colour): the text cursor's first and last scan line
// and its place in display memory, in characters (high byte first).
constexpr uint16_t crtcPort = 0x3D4;
constexpr uint8_t crtcCursorStart = 0x0A;
constexpr uint8_t crtcCursorHigh = 0x0E;
enum GraphicsRegister : uint8_t {
    gcSetReset = 0,
    gcEnableSetReset = 1,
    gcReadMapSelect = 4,
    gcMode = 5,
    gcMiscellaneous = 6,
    gcBitMask = 8,
};

}  // namespace dos
