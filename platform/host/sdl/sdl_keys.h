// Turns SDL keyboard events into the key codes a DOS program reads: the code
// page 437 byte of an ordinary key, or 0 and then the scan code of an
// extended key. Kept apart from the window so it can be tested without one.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace host {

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
