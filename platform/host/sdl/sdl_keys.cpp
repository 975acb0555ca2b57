#include "platform/host/sdl/sdl_keys.h"

#include <cstring>

#include "platform/dos.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace host {

namespace {

struct ExtendedKey {
    SDL_Keycode key;
    uint8_t scanCode;
    uint8_t ctrlScanCode = 0;
};

// The arrows give other codes with Ctrl (as the BIOS gives them) or Shift
// (their own with bit 7 set, as the DOS program reports them).
constexpr ExtendedKey arrowKeys[] = {
    {SDLK_UP, scanUp, scanCtrlUp},
    {SDLK_DOWN, scanDown, scanCtrlDown},
    {SDLK_LEFT, scanLeft, scanCtrlLeft},
    {SDLK_RIGHT, scanRight, scanCtrlRight},
};

constexpr ExtendedKey extendedKeys[] = {
    {SDLK_F1, scanF1},      {SDLK_F2, scanF2},         {SDLK_F3, scanF3},
    {SDLK_F4, scanF4},      {SDLK_F5, scanF5},         {SDLK_F6, scanF6},
    {SDLK_F7, scanF7},      {SDLK_F8, scanF8},         {SDLK_F9, scanF9},
    {SDLK_F10, scanF10},    {SDLK_F11, scanF11},       {SDLK_F12, scanF12},
    {SDLK_HOME, scanHome},  {SDLK_UP, scanUp},         {SDLK_PAGEUP, scanPgUp},
    {SDLK_LEFT, scanLeft},  {SDLK_RIGHT, scanRight},   {SDLK_END, scanEnd},
    {SDLK_DOWN, scanDown},  {SDLK_PAGEDOWN, scanPgDn}, {SDLK_INSERT, scanIns},
    {SDLK_DELETE, scanDel},
};

// The keypad keys that move the cursor when they type no digit. Keypad 5
// has no function then and gives nothing.
constexpr ExtendedKey keypadNavigationKeys[] = {
    {SDLK_KP_7, scanHome}, {SDLK_KP_8, scanUp},    {SDLK_KP_9, scanPgUp},     {SDLK_KP_4, scanLeft},
    {SDLK_KP_5, 0},        {SDLK_KP_6, scanRight}, {SDLK_KP_1, scanEnd},      {SDLK_KP_2, scanDown},
    {SDLK_KP_3, scanPgDn}, {SDLK_KP_0, scanIns},   {SDLK_KP_PERIOD, scanDel},
};

const ExtendedKey* keypadNavigationKey(SDL_Keycode key) {
    for (const ExtendedKey& k : keypadNavigationKeys)
        if (k.key == key) return &k;
    return nullptr;
}

constexpr SDL_Keycode keypadDigits[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                          SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

int keypadDigit(SDL_Keycode key) {
    for (int d = 0; d < 10; ++d)
        if (keypadDigits[d] == key) return d;
    return -1;
}

bool isAltKey(SDL_Keycode key) {
    return key == SDLK_LALT || key == SDLK_RALT;
}

bool isModifierKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK:
        case SDLK_MODE:
            return true;
        default:
            return false;
    }
}

}  // namespace

uint8_t extendedScanCode(SDL_Keycode key, uint16_t mod) {
    if (key == SDLK_F4 && (mod & KMOD_CTRL)) return scanCtrlF4;
    for (const ExtendedKey& k : arrowKeys) {
        if (k.key != key) continue;
        if (mod & KMOD_CTRL) return k.ctrlScanCode;
        if (mod & KMOD_SHIFT) return static_cast<uint8_t>(k.scanCode | shiftedScan);
        return k.scanCode;
    }
    for (const ExtendedKey& k : extendedKeys)
        if (k.key == key) return k.scanCode;
    if (key == SDLK_TAB && (mod & KMOD_SHIFT)) return scanShiftTab;
    return 0;
}

uint8_t controlKeyCode(SDL_Keycode key, uint16_t mod) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return keyEnter;
        case SDLK_ESCAPE:
            return keyEsc;
        case SDLK_BACKSPACE:
            return keyBackspace;
        case SDLK_TAB:
            return keyTab;
        default:
            break;
    }
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint8_t>(key - SDLK_a + 1);
    return 0;
}

void appendCp437Text(const char* text, std::vector<uint8_t>& keys) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    const size_t length = strlen(text);
    size_t at = 0;
    while (at < length) {
        char32_t character;
        // A malformed sequence is passed over a byte at a time.
        if (!decodeUtf8(bytes, length, &at, &character)) {
            ++at;
            continue;
        }
        int byte = unicodeToCp437(character);
        // Byte 0 would read as the start of an extended key.
        if (byte > 0) keys.push_back(static_cast<uint8_t>(byte));
    }
}

KeyAction KeyTranslator::keyDown(SDL_Keycode key, uint16_t mod, bool repeat,
                                 std::vector<uint8_t>& keys) {
    flush(keys);
    if (isAltKey(key)) {
        if (!repeat) {
            altNumberStarted_ = false;
            altNumber_ = 0;
        }
        return KeyAction::none;
    }
    if (isModifierKey(key)) return KeyAction::none;

    int digit = keypadDigit(key);
    if (digit >= 0 && (mod & KMOD_ALT)) {
        // The digit counts towards the Alt number only; its text (with NumLock
        // on) is dropped.
        textAllowed_ = false;
        if (!repeat) {
            altNumber_ = static_cast<uint8_t>((altNumber_ * 10 + digit) % 256);
            altNumberStarted_ = true;
        }
        return KeyAction::none;
    }
    altNumberStarted_ = false;
    altNumber_ = 0;

    if (const ExtendedKey* k = keypadNavigationKey(key)) {
        // Whether the keypad types a digit (NumLock, Shift) is the desktop's
        // business: it sends the digit as text right after this event. When
        // no text comes, the key moves the cursor.
        flush(keys);
        pending_ = true;
        pendingScanCode_ = k->scanCode;
        textAllowed_ = true;
        return KeyAction::none;
    }
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
        textAllowed_ = false;
        return repeat ? KeyAction::none : KeyAction::toggleFullScreen;
    }
    if (uint8_t scanCode = extendedScanCode(key, mod)) {
        keys.push_back(0);
        keys.push_back(scanCode);
        textAllowed_ = false;
        return KeyAction::none;
    }
    if (uint8_t code = controlKeyCode(key, mod)) {
        keys.push_back(code);
        textAllowed_ = false;
        return KeyAction::none;
    }
    // Printable keys arrive as text input right after this event. With Ctrl
    // or the left Alt held they give no character; the right Alt stays
    // usable as AltGr for layouts that need it.
    textAllowed_ = !(mod & (KMOD_CTRL | KMOD_LALT));
    return KeyAction::none;
}

void KeyTranslator::keyUp(SDL_Keycode key, uint16_t, std::vector<uint8_t>& keys) {
    flush(keys);
    textAllowed_ = true;
    if (!isAltKey(key)) return;
    if (altNumberStarted_ && altNumber_ != 0) keys.push_back(altNumber_);
    altNumberStarted_ = false;
    altNumber_ = 0;
}

void KeyTranslator::textInput(const char* text, std::vector<uint8_t>& keys) {
    pending_ = false;
    if (textAllowed_) appendCp437Text(text, keys);
}

void KeyTranslator::flush(std::vector<uint8_t>& keys) {
    if (pending_ && pendingScanCode_ != 0) {
        keys.push_back(0);
        keys.push_back(pendingScanCode_);
    }
    pending_ = false;
}

void KeyTranslator::reset() {
    textAllowed_ = true;
    pending_ = false;
    altNumberStarted_ = false;
    altNumber_ = 0;
}

}  // namespace host
