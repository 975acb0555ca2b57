// The thin DOS operations: keyboard, console, clock and the interrupt key.
#pragma once

#include <stdint.h>

// Key codes that readKey gives for ordinary keys.
enum KeyCode : uint8_t {
    keyExtended = 0,  // an extended key: its scan code follows
    keyCtrlC = 3,
    keyCtrlG = 7,
    keyCtrlO = 15,
    keyCtrlU = 21,
    keyCtrlV = 22,
    keyCtrlY = 25,
    keyCtrlZ = 26,
    keyBackspace = 8,
    keyTab = 9,
    keyEnter = 13,
    keyEsc = 27,
    keySpace = 32,
};

// Scan codes that follow a 0 for extended keys.
enum ScanCode : uint8_t {
    scanShiftTab = 0x0F,
    scanF1 = 0x3B,
    scanF2 = 0x3C,
    scanF3 = 0x3D,
    scanF4 = 0x3E,
    scanF5 = 0x3F,
    scanF6 = 0x40,
    scanF7 = 0x41,
    scanF8 = 0x42,
    scanF9 = 0x43,
    scanF10 = 0x44,
    scanHome = 0x47,
    scanUp = 0x48,
    scanPgUp = 0x49,
    scanLeft = 0x4B,
    scanRight = 0x4D,
    scanEnd = 0x4F,
    scanDown = 0x50,
    scanPgDn = 0x51,
    scanIns = 0x52,
    scanDel = 0x53,
    scanCtrlF4 = 0x61,
    scanCtrlLeft = 0x73,
    scanCtrlRight = 0x74,
    scanF11 = 0x85,
    scanF12 = 0x86,
    scanCtrlUp = 0x8D,
    scanCtrlDown = 0x91,
    // Shift with an arrow: the BIOS gives the arrow's own scan code and says
    // Shift in its keyboard flags; readKey gives the arrow's scan code with
    // bit 7 set (shiftedScan), which no key of the BIOS gives.
    scanShiftUp = 0xC8,
    scanShiftLeft = 0xCB,
    scanShiftRight = 0xCD,
    scanShiftDown = 0xD0,
};
constexpr uint8_t shiftedScan = 0x80;
// The close of the program's window, as a key: 0 and scanClose, which no key
// gives, queued behind the keys typed before it while the program takes the
// close as a key (setCloseIsKey). DOS has no window: its readKey never gives
// it.
constexpr uint8_t scanClose = 0xFE;
static_assert(scanShiftUp == (scanUp | shiftedScan) && scanShiftDown == (scanDown | shiftedScan));

// A change of the mouse: the buttons held (mouseLeft, mouseRight), where the
// pointer is on the 640 x 350 screen, and the wheel's turn (+1 away from the
// user, -1 towards). In the key queue of the host and of a key script it is
// 0, scanMouse and six bytes (buttons, x and y low byte first, wheel), which
// no key gives.
enum MouseButtons : uint8_t {
    mouseLeft = 0x01,
    mouseRight = 0x02,
    mouseShift = 0x80,  // not a button: Shift was held at the change
};
constexpr uint8_t scanMouse = 0xFF;
constexpr int mouseEventBytes = 8;
struct MouseEvent {
    uint8_t buttons;
    int16_t x, y;
    int8_t wheel;
};
// The change those eight bytes (0 and scanMouse first) carry.
inline MouseEvent mouseEventFrom(const uint8_t (&bytes)[mouseEventBytes]) {
    return {bytes[2], static_cast<int16_t>(bytes[3] | bytes[4] << 8),
            static_cast<int16_t>(bytes[5] | bytes[6] << 8), static_cast<int8_t>(bytes[7])};
}
// Waits for a key or a mouse change: true with `mouse` filled when a mouse
// change came first (it is taken), false when a key waits (readKey takes
// it). Where there is no mouse, false at once.
bool waitForKeyOrMouse(MouseEvent* mouse);

// INT 21h AH=07h: waits for one key without echo and gives its code; an
// extended key gives 0 and then its scan code on the next call. Ctrl-C
// arrives as 3. Mouse changes waiting before the key are passed over. An
// arrow with Shift gives its scan code with shiftedScan set (scanShiftUp ...).
uint8_t readKey();
// INT 21h AH=0Bh: true while a key waits; nothing is taken from the queue.
bool keyWaiting();
// Formatted text to the console, shown at once. In mode 10h it is drawn at
// the cursor of the displayed page, colour 7 on black, each character
// replacing its cell; in text mode it is ordinary console output.
void consoleWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Returns after n whole seconds; keys typed meanwhile stay queued.
void sleepSeconds(int seconds);
// The interrupt key (Ctrl-C, Ctrl-Break) no longer ends the program.
void ignoreInterruptKey();

// A font kept resident (DOS only; elsewhere residentAvailable is false and
// the rest is never called): an INT 10h handler loads it again after every
// text mode set and after the BIOS's own ROM font loads.
bool residentAvailable();
// The memory a resident copy keeping glyphs of `height` rows takes.
uint16_t residentParagraphs(uint8_t height);
enum ResidentStay : uint8_t {
    residentReplaced,  // a resident copy was there and keeps these glyphs now
    residentTooSmall,  // one is there, kept for shorter glyphs
};
// Keeps the 256 glyphs of `height` rows (`rows`, glyph after glyph): in the
// resident copy there is, or in this program, which then writes `staying`
// to the console, ends resident with status 0 and does not return.
ResidentStay stayResident(const uint8_t* rows, uint8_t height, const char* staying);
// Whether stayResident can keep glyphs of `height` rows: no resident copy is
// there yet, or the one there has room for them. Asked before the font is
// loaded, so that a refused font leaves the screen as it was.
bool residentHasRoom(uint8_t height);
enum ResidentRemoval : uint8_t {
    residentRemoved,
    residentNotThere,
    residentHookedAfter,  // another program took INT 10h after it: it stays
};
// Removes the resident copy; in a text mode the adapter's ROM font for it
// (8x16 on a VGA, 8x14 on an EGA) is back on the screen at once.
ResidentRemoval removeResident();
