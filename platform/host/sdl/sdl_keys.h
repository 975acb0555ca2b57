// Turns SDL keyboard events into the key codes a DOS program reads: the code
// page 437 byte of an ordinary key, or 0 and then the scan code of an
// extended key. Kept apart from the window so it can be tested without one.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace host {

// Scan codes of the extended keys (second byte after a 0).
namespace scan {
constexpr uint8_t f1 = 0x3B;  // F1-F10 follow on: 3Bh-44h
constexpr uint8_t f11 = 0x85;
constexpr uint8_t f12 = 0x86;
constexpr uint8_t home = 0x47;
constexpr uint8_t up = 0x48;
constexpr uint8_t pageUp = 0x49;
constexpr uint8_t left = 0x4B;
constexpr uint8_t right = 0x4D;
constexpr uint8_t end = 0x4F;
constexpr uint8_t down = 0x50;
constexpr uint8_t pageDown = 0x51;
constexpr uint8_t insert = 0x52;
constexpr uint8_t del = 0x53;
constexpr uint8_t shiftTab = 0x0F;
constexpr uint8_t ctrlF4 = 0x61;
constexpr uint8_t ctrlLeft = 0x73;
constexpr uint8_t ctrlRight = 0x74;
constexpr uint8_t ctrlUp = 0x8D;
constexpr uint8_t ctrlDown = 0x91;
constexpr uint8_t shifted = 0x80;  // with Shift, an arrow's scan code with this bit set
}  // namespace scan

// Control codes of ordinary keys.
namespace keycode {
constexpr uint8_t backspace = 8;
constexpr uint8_t tab = 9;
constexpr uint8_t enter = 13;
constexpr uint8_t escape = 27;
}  // namespace keycode

// The scan code of an extended key (not the keypad's), or 0 when `key` is
// none.
uint8_t extendedScanCode(SDL_Keycode key, uint16_t mod);

// The single code a key press gives by itself, without text input: Enter,
// Esc, Backspace, Tab and Ctrl+letter; 0 for any other key.
uint8_t controlKeyCode(SDL_Keycode key, uint16_t mod);

// Appends the code page 437 bytes of UTF-8 `text`; characters that have no
// byte in the set are dropped.
void appendCp437Text(const char* text, std::vector<uint8_t>& keys);

enum class KeyAction : uint8_t { none, toggleFullScreen };

// Follows the stream of key events of one window. It keeps the state that
// spans events: the number typed on the keypad with Alt held, whether the
// text input SDL sends after a key press belongs to a key already delivered
// (and so must be dropped), and a keypad key whose text may still come.
class KeyTranslator {
  public:
    KeyAction keyDown(SDL_Keycode key, uint16_t mod, bool repeat, std::vector<uint8_t>& keys);
    void keyUp(SDL_Keycode key, uint16_t mod, std::vector<uint8_t>& keys);
    void textInput(const char* text, std::vector<uint8_t>& keys);
    // Called when no more events are waiting: a keypad key that brought no
    // digit gives its cursor key now.
    void flush(std::vector<uint8_t>& keys);
    // Forgets a half-typed Alt number, e.g. when the window loses the keyboard.
    void reset();

  private:
    bool textAllowed_ = true;
    bool altNumberStarted_ = false;
    uint8_t altNumber_ = 0;
    bool pending_ = false;
    uint8_t pendingScanCode_ = 0;
};

}  // namespace host
