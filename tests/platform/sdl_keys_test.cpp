/*
 * Plays made-up SDL key and text events to host::KeyTranslator and compares the DOS key bytes it
 * appends: one byte for a character, or 0 and a second byte for an extended key. Small builders
 * put together the event lists of a press or of a number typed with Alt, and feed runs a list
 * through one new translator, then flushes it. The order of events matters, because the translator
 * carries state from one to the next: text belongs to the key press before it, and an Alt number
 * grows until Alt is released. The tests of key repeat call the translator directly, since feed
 * marks no event as a repeat.
 */
#include "platform/host/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using Codes = std::vector<uint8_t>;

// One SDL keyboard event as the window gets it.
struct Event {
    // Decides which other fields count: feed reads key and mod for down and up, and utf8 for text.
    enum Type { down, up, text } type;
    SDL_Keycode key = SDLK_UNKNOWN;
    uint16_t mod = KMOD_NONE;
    const char* utf8 = "";
};

Event down(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
    return {Event::down, key, mod, ""};
}
Event up(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
    return {Event::up, key, mod, ""};
}
Event text(const char* utf8) {
    return {Event::text, SDLK_UNKNOWN, KMOD_NONE, utf8};
}

// Toggles are counted apart from the codes, so a test can tell that Alt+Enter was acted on and yet
// gave the program no key.
struct Outcome {
    Codes codes;
    int fullScreenToggles = 0;
};

// One translator serves the whole list, so what an earlier event leaves behind can affect a later
// one.
Outcome feed(const std::vector<Event>& events) {
    host::KeyTranslator translator;
    Outcome run;
    for (const Event& e : events) {
        switch (e.type) {
            case Event::down:
                if (translator.keyDown(e.key, e.mod, false, run.codes) ==
                    host::KeyAction::toggleFullScreen)
                    ++run.fullScreenToggles;
                break;
            case Event::up:
                translator.keyUp(e.key, e.mod, run.codes);
                break;
            case Event::text:
                translator.textInput(e.utf8, run.codes);
                break;
        }
    }
    // No more events waiting.
    translator.flush(run.codes);
    return run;
}

// A single press: key down, the text input SDL sends with it (if any), key up.
std::vector<Event> press(SDL_Keycode key, uint16_t mod, const char* utf8 = nullptr) {
    // The text goes between down and up, where the translator can match it to the key that was
    // pressed.
    std::vector<Event> events{down(key, mod)};
    // A null pointer means that no text event is sent at all, which differs from sending one with
    // an empty string.
    if (utf8) events.push_back(text(utf8));
    events.push_back(up(key, mod));
    return events;
}

struct PressCase {
    // Also becomes part of the test's name, so two entries must still differ once their
    // punctuation and spaces are underscores.
    const char* name;
    SDL_Keycode key;
    uint16_t mod;
    const char* utf8;  // the text input that accompanies the press, if any
    // Empty when the press must give the program nothing.
    Codes expected;
};

// On the keypad the text outweighs the NumLock flag: a shifted 7 gives '7' when text comes with
// it, and Home's 0, 0x47 when none does. Characters outside ASCII become their code page 437 byte,
// so e acute, C3 A9 in UTF-8, gives 130, and those without such a byte are dropped. In the
// malformed case C3 lacks its second byte and FF cannot start a character, which leaves just the
// bracket between them.
const PressCase pressCases[] = {
    {"letter", SDLK_a, KMOD_NONE, "a", {'a'}},
    {"shifted letter", SDLK_a, KMOD_LSHIFT, "A", {'A'}},
    {"space", SDLK_SPACE, KMOD_NONE, " ", {' '}},
    {"enter", SDLK_RETURN, KMOD_NONE, nullptr, {13}},
    {"enter with stray text", SDLK_RETURN, KMOD_NONE, "\r", {13}},
    {"keypad enter", SDLK_KP_ENTER, KMOD_NUM, nullptr, {13}},
    {"escape", SDLK_ESCAPE, KMOD_NONE, nullptr, {27}},
    {"backspace", SDLK_BACKSPACE, KMOD_NONE, nullptr, {8}},
    {"tab", SDLK_TAB, KMOD_NONE, "\t", {9}},
    {"shift tab", SDLK_TAB, KMOD_LSHIFT, nullptr, {0, 0x0F}},
    {"ctrl a", SDLK_a, KMOD_LCTRL, nullptr, {1}},
    {"ctrl c, text ignored", SDLK_c, KMOD_RCTRL, "c", {3}},
    {"ctrl z", SDLK_z, KMOD_LCTRL, nullptr, {26}},
    {"ctrl digit", SDLK_1, KMOD_LCTRL, "1", {}},
    {"left alt letter", SDLK_x, KMOD_LALT, "x", {}},
    {"altgr character", SDLK_q, KMOD_RALT, "@", {'@'}},
    {"f1", SDLK_F1, KMOD_NONE, nullptr, {0, 0x3B}},
    {"f9", SDLK_F9, KMOD_NONE, nullptr, {0, 0x43}},
    {"f10", SDLK_F10, KMOD_NONE, nullptr, {0, 0x44}},
    {"f11", SDLK_F11, KMOD_NONE, nullptr, {0, 0x85}},
    {"f12", SDLK_F12, KMOD_NONE, nullptr, {0, 0x86}},
    {"home", SDLK_HOME, KMOD_NONE, nullptr, {0, 0x47}},
    {"up", SDLK_UP, KMOD_NONE, nullptr, {0, 0x48}},
    {"page up", SDLK_PAGEUP, KMOD_NONE, nullptr, {0, 0x49}},
    {"left", SDLK_LEFT, KMOD_NONE, nullptr, {0, 0x4B}},
    {"right", SDLK_RIGHT, KMOD_NONE, nullptr, {0, 0x4D}},
    // Shift with an arrow: its scan code with bit 7 set; Ctrl: the BIOS's codes.
    {"shift right", SDLK_RIGHT, KMOD_LSHIFT, nullptr, {0, 0xCD}},
    {"shift up", SDLK_UP, KMOD_RSHIFT, nullptr, {0, 0xC8}},
    {"ctrl left", SDLK_LEFT, KMOD_LCTRL, nullptr, {0, 0x73}},
    {"ctrl right", SDLK_RIGHT, KMOD_RCTRL, nullptr, {0, 0x74}},
    {"ctrl up", SDLK_UP, KMOD_LCTRL, nullptr, {0, 0x8D}},
    {"ctrl down", SDLK_DOWN, KMOD_LCTRL, nullptr, {0, 0x91}},
    {"ctrl f4", SDLK_F4, KMOD_LCTRL, nullptr, {0, 0x61}},
    {"end", SDLK_END, KMOD_NONE, nullptr, {0, 0x4F}},
    {"down", SDLK_DOWN, KMOD_NONE, nullptr, {0, 0x50}},
    {"page down", SDLK_PAGEDOWN, KMOD_NONE, nullptr, {0, 0x51}},
    {"insert", SDLK_INSERT, KMOD_NONE, nullptr, {0, 0x52}},
    {"delete", SDLK_DELETE, KMOD_NONE, nullptr, {0, 0x53}},
    {"keypad 7 without numlock", SDLK_KP_7, KMOD_NONE, nullptr, {0, 0x47}},
    {"keypad 2 without numlock", SDLK_KP_2, KMOD_NONE, nullptr, {0, 0x50}},
    {"keypad 0 without numlock", SDLK_KP_0, KMOD_NONE, nullptr, {0, 0x52}},
    {"keypad point without numlock", SDLK_KP_PERIOD, KMOD_NONE, nullptr, {0, 0x53}},
    {"keypad 5 without numlock", SDLK_KP_5, KMOD_NONE, nullptr, {}},
    {"keypad 7 with numlock", SDLK_KP_7, KMOD_NUM, "7", {'7'}},
    {"shifted keypad 7", SDLK_KP_7, KMOD_LSHIFT, "7", {'7'}},
    {"shifted keypad 7 with numlock", SDLK_KP_7, KMOD_NUM | KMOD_RSHIFT, nullptr, {0, 0x47}},
    {"keypad point with numlock", SDLK_KP_PERIOD, KMOD_NUM, ".", {'.'}},
    {"keypad plus", SDLK_KP_PLUS, KMOD_NONE, "+", {'+'}},
    {"e acute", SDLK_UNKNOWN, KMOD_NONE, "\xC3\xA9", {130}},
    {"no code page 437 byte", SDLK_UNKNOWN, KMOD_NONE, "\xE2\x82\xAC", {}},
    {"several characters at once",
     SDLK_UNKNOWN,
     KMOD_NONE,
     "a\xC3\xA9\xE2\x82\xAC\xC3\xBC",
     {'a', 130, 129}},
    {"malformed utf-8 skipped", SDLK_UNKNOWN, KMOD_NONE, "\xC3(\xFF", {'('}},
    {"box drawing character", SDLK_UNKNOWN, KMOD_NONE, "\xE2\x95\x90", {0xCD}},
};

class KeyPress : public testing::TestWithParam<PressCase> {};

// Comparing the whole list also catches doubled keys: Tab comes with the text "\t" and must still
// give a single 9.
TEST_P(KeyPress, GivesItsDosCodesOnce) {
    const PressCase& c = GetParam();
    EXPECT_EQ(feed(press(c.key, c.mod, c.utf8)).codes, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPress, testing::ValuesIn(pressCases),
                         [](const testing::TestParamInfo<PressCase>& info) {
                             // GoogleTest wants letters, digits and underscores in these names, so
                             // "ctrl a" becomes "ctrl_a". The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Alt held, the digits typed on the keypad (each with the text NumLock would
// give), then Alt released.
std::vector<Event> altNumber(const std::string& digits, SDL_Keycode alt = SDLK_LALT,
                             uint16_t numLock = KMOD_NUM) {
    const uint16_t altMod = alt == SDLK_LALT ? KMOD_LALT : KMOD_RALT;
    std::vector<Event> events{down(alt, altMod | numLock)};
    for (char d : digits) {
        // SDL numbers the keypad keys 1 to 9 in a row and puts 0 after 9, so 0 needs its own case;
        // '5' gives SDLK_KP_1 + 4.
        SDL_Keycode key = d == '0' ? SDLK_KP_0 : SDLK_KP_1 + (d - '1');
        static const char* digitText[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        events.push_back(down(key, altMod | numLock));
        // With NumLock on, each digit also arrives as text, which must not reach the program as a
        // character of its own.
        if (numLock) events.push_back(text(digitText[d - '0']));
        events.push_back(up(key, altMod | numLock));
    }
    // By the time of its own release Alt is gone from the modifiers, while NumLock stays.
    events.push_back(up(alt, numLock));
    return events;
}

TEST(AltNumber, GivesTheByteWhenAltIsReleased) {
    // The number counts modulo 256: 321 - 256 = 65, and 99999 - 390 * 256 = 159. A result of 0, as
    // from 256, gives no byte, just like no digits at all.
    struct Case {
        std::string digits;
        Codes expected;
    } cases[] = {
        {"65", {65}},   {"130", {130}},   {"0130", {130}}, {"321", {65}},  // 321 mod 256
        {"255", {255}}, {"256", {}},      {"0", {}},       {"", {}},
        {"1", {1}},     {"99999", {159}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(feed(altNumber(c.digits)).codes, c.expected) << "digits " << c.digits;
        // Without NumLock no digit text is sent, so here the number has to come from the key
        // events alone.
        EXPECT_EQ(feed(altNumber(c.digits, SDLK_RALT, KMOD_NONE)).codes, c.expected)
            << "right Alt, NumLock off, digits " << c.digits;
    }
}

TEST(AltNumber, NothingArrivesBeforeAltIsReleased) {
    auto events = altNumber("65");
    // Drops Alt's release, the last event. The flush in feed must not finish the number in its
    // place.
    events.pop_back();
    EXPECT_EQ(feed(events).codes, Codes{});
}

TEST(AltNumber, AnotherKeyCancelsTheNumber) {
    auto events = altNumber("65");
    // Both events go in just before Alt's release, down first. end() is asked for again each time
    // because an insert can invalidate iterators. F1 gives its own code and the 65 typed so far is
    // lost.
    events.insert(events.end() - 1, down(SDLK_F1, KMOD_LALT));
    events.insert(events.end() - 1, up(SDLK_F1, KMOD_LALT));
    EXPECT_EQ(feed(events).codes, (Codes{0, 0x3B}));
}

// Both numbers pass through the same translator. Were the first digits kept, the second release
// would give 6566 mod 256 = 166 instead of 66.
TEST(AltNumber, EachAltPressStartsAfresh) {
    auto events = altNumber("65");
    auto second = altNumber("66");
    events.insert(events.end(), second.begin(), second.end());
    EXPECT_EQ(feed(events).codes, (Codes{65, 66}));
}

// The "\r" that follows the press must be swallowed too, or the program would see an Enter after
// the switch.
TEST(AltEnter, TogglesFullScreenAndGivesNoKey) {
    for (SDL_Keycode enter : {SDLK_RETURN, SDLK_KP_ENTER}) {
        Outcome run = feed({down(SDLK_LALT, KMOD_LALT), down(enter, KMOD_LALT), text("\r"),
                            up(enter, KMOD_LALT), up(SDLK_LALT)});
        EXPECT_EQ(run.codes, Codes{});
        EXPECT_EQ(run.fullScreenToggles, 1);
    }
}

TEST(AltEnter, HeldDownTogglesOnce) {
    host::KeyTranslator translator;
    Codes codes;
    EXPECT_EQ(translator.keyDown(SDLK_RETURN, KMOD_LALT, false, codes),
              host::KeyAction::toggleFullScreen);
    // The third argument marks a repeat from a key held down. Acting on it would flip the window
    // back and forth for as long as the keys are held.
    EXPECT_EQ(translator.keyDown(SDLK_RETURN, KMOD_LALT, true, codes), host::KeyAction::none);
    EXPECT_EQ(codes, Codes{});
}

// The arrow gives its pair at each keyDown, repeats included. The letter comes from textInput, so
// two presses with two texts give exactly two x.
TEST(KeyRepeat, RepeatsOrdinaryAndExtendedKeys) {
    host::KeyTranslator translator;
    Codes codes;
    translator.keyDown(SDLK_DOWN, KMOD_NONE, false, codes);
    translator.keyDown(SDLK_DOWN, KMOD_NONE, true, codes);
    translator.keyDown(SDLK_x, KMOD_NONE, false, codes);
    translator.textInput("x", codes);
    translator.keyDown(SDLK_x, KMOD_NONE, true, codes);
    translator.textInput("x", codes);
    EXPECT_EQ(codes, (Codes{0, 0x50, 0, 0x50, 'x', 'x'}));
}

TEST(Keypad, HeldKeyGivesItsCursorKeyOnceNoTextFollows) {
    // The key is still down when the window has no more events waiting.
    EXPECT_EQ(feed({down(SDLK_KP_8)}).codes, (Codes{0, 0x48}));
    // The second press arrives before any text, which settles the first one as the cursor key 0,
    // 0x48. The text then belongs to the second press and turns it into '8', and the release adds
    // nothing.
    EXPECT_EQ(feed({down(SDLK_KP_8), down(SDLK_KP_8), text("8"), up(SDLK_KP_8)}).codes,
              (Codes{0, 0x48, '8'}));
}

// Text that comes while Ctrl+C is down is ignored, as the table above shows. Once the key is up
// that must no longer hold, so the e acute still gives 130 after the 3.
TEST(TextInput, WithoutAKeyPressIsTaken) {
    // Text committed by an input method comes with no key event of its own.
    EXPECT_EQ(feed({down(SDLK_c, KMOD_LCTRL), up(SDLK_c, KMOD_LCTRL), text("\xC3\xA9")}).codes,
              (Codes{3, 130}));
}

}  // namespace
