/*
 * Translates script text into key codes and mouse events in a single pass. parseKeyScript cuts the
 * text at blanks, except that a word opening with a quote goes to parseString, which may run
 * across blanks; other words go to parseToken, which hands those ending in a parenthesis to
 * parseMouse. These append to one scratch vector, and the caller's vector receives its contents
 * after the whole script has parsed. On failure the start and end of the bad word give the place
 * and the quotation in the message. loadKeyScript puts a size-limited file read in front of the
 * same parser.
 */
#include "platform/host/session/key_script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host/adapter/frontend.h"
#include "platform/host/files/whole_file.h"
#include "text/cp437.h"
#include "text/quoting.h"
#include "text/utf8.h"

namespace host {

namespace {

struct NamedKey {
    const char* name;
    uint8_t code;  // the ordinary code, or the scan code when extended
    bool extended;
};

// Names are compared whole, so F1 cannot match the start of F10 and the order of rows does not
// matter. Space needs a name because a bare blank separates tokens.
constexpr NamedKey namedKeys[] = {
    {"Enter", keyEnter, false},
    {"Esc", keyEsc, false},
    {"Backspace", keyBackspace, false},
    {"Tab", keyTab, false},
    {"Space", keySpace, false},
    {"F1", scanF1, true},
    {"F2", scanF2, true},
    {"F3", scanF3, true},
    {"F4", scanF4, true},
    {"F5", scanF5, true},
    {"F6", scanF6, true},
    {"F7", scanF7, true},
    {"F8", scanF8, true},
    {"F9", scanF9, true},
    {"F10", scanF10, true},
    {"F11", scanF11, true},
    {"F12", scanF12, true},
    {"Up", scanUp, true},
    {"Down", scanDown, true},
    {"Left", scanLeft, true},
    {"Right", scanRight, true},
    {"Home", scanHome, true},
    {"End", scanEnd, true},
    {"PgUp", scanPgUp, true},
    {"PgDn", scanPgDn, true},
    {"Ins", scanIns, true},
    {"Del", scanDel, true},
    {"Shift+Up", scanShiftUp, true},
    {"Shift+Down", scanShiftDown, true},
    {"Shift+Left", scanShiftLeft, true},
    {"Shift+Right", scanShiftRight, true},
    {"Ctrl+Up", scanCtrlUp, true},
    {"Ctrl+Down", scanCtrlDown, true},
    {"Ctrl+Left", scanCtrlLeft, true},
    {"Ctrl+Right", scanCtrlRight, true},
    {"Ctrl+F4", scanCtrlF4, true},
};

// A fixed ASCII set, independent of the locale. Bytes of UTF-8 characters may be negative as char,
// which std::isspace does not accept.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Folds ASCII letters and passes other bytes through, so UTF-8 sequences stay intact.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Appends the CP437 byte of the UTF-8 character at text[*at].
bool typeCharacter(std::string_view text, size_t* at, std::vector<uint8_t>* keys) {
    char32_t character;
    // The decoder moves `at` behind the character. parseString relies on this to advance,
    // parseToken to see whether anything is left over.
    if (!decodeUtf8(reinterpret_cast<const uint8_t*>(text.data()), text.size(), at, &character))
        return false;
    int code = unicodeToCp437(character);
    // Zero is refused along with negative results, since a 0 byte in the queue would read as the
    // prefix of an extended key.
    if (code <= 0) return false;
    keys->push_back(static_cast<uint8_t>(code));
    return true;
}

// Splits the button mask into the separate arguments of an event. A mask of 0 or of the Shift bit
// alone gives an event with no button down, which is how callers write a release.
void pushMouse(std::vector<uint8_t>* keys, uint8_t buttons, int x, int y, int wheel) {
    host::appendMouseEvent(*keys, buttons & mouseLeft, buttons & mouseRight, x, y, wheel,
                           buttons & mouseShift);
}

// Mouse events in screen pixels: Click(x,y), RightClick(x,y), Drag(x1,y1,x2,y2)
// and RightDrag(...) (the button pressed at the first point, the pointer
// moved there in steps of at most 4 pixels, released at the second) and
// Wheel(+1) or Wheel(-1); Shift+ before a click or a drag holds Shift.
bool parseMouse(std::string_view token, std::vector<uint8_t>* keys) {
    const size_t open = token.find('(');
    // A found parenthesis proves the token is not empty, so back() is valid after the first test.
    if (open == std::string_view::npos || token.back() != ')') return false;
    std::string_view name = token.substr(0, open);
    uint8_t shift = 0;
    if (startsWithIgnoringCase(name, "Shift+")) {
        shift = mouseShift;
        name.remove_prefix(6);
    }
    std::vector<int> numbers;
    // The text between the parentheses: Click(10,20) has 12 characters and open is 5, so 12 - 5 -
    // 2 = 5 characters are taken, "10,20".
    std::string_view args = token.substr(open + 1, token.size() - open - 2);
    while (!args.empty()) {
        const size_t comma = args.find(',');
        std::string_view number = args.substr(0, comma);
        bool negative = false;
        if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
            negative = number[0] == '-';
            number.remove_prefix(1);
        }
        // Refuses a lone sign and an empty place between commas. Four digits at most keep the
        // value within 9999, so the sum below cannot overflow.
        if (number.empty() || number.size() > 4) return false;
        int value = 0;
        for (char digit : number) {
            if (digit < '0' || digit > '9') return false;
            value = value * 10 + (digit - '0');
        }
        numbers.push_back(negative ? -value : value);
        if (comma == std::string_view::npos) break;
        args.remove_prefix(comma + 1);
    }
    // Handled before the sign check below, because the wheel is the one event that takes a
    // negative number. Its position is sent as 0,0.
    if (equalsIgnoringCase(name, "Wheel")) {
        if (numbers.size() != 1 || (numbers[0] != 1 && numbers[0] != -1)) return false;
        pushMouse(keys, 0, 0, 0, numbers[0]);
        return true;
    }
    for (int n : numbers)
        if (n < 0) return false;
    const bool right = startsWithIgnoringCase(name, "Right");
    // RightDrag becomes Drag here, so both buttons share the code below. Right on its own leaves
    // an empty kind, which matches neither event.
    const std::string_view kind = right ? name.substr(5) : name;
    const uint8_t button = static_cast<uint8_t>((right ? mouseRight : mouseLeft) | shift);
    if (equalsIgnoringCase(kind, "Click") && numbers.size() == 2) {
        pushMouse(keys, button, numbers[0], numbers[1], 0);
        // The release keeps the Shift bit, so Shift is still held when the button comes up.
        pushMouse(keys, shift, numbers[0], numbers[1], 0);
        return true;
    }
    if (equalsIgnoringCase(kind, "Drag") && numbers.size() == 4) {
        const int dx = numbers[2] - numbers[0], dy = numbers[3] - numbers[1];
        const int longer = std::max(std::abs(dx), std::abs(dy));
        // Rounds up so that no step exceeds 4 pixels: Drag(0,0,10,3) has a longer side of 10 and
        // (10 + 3) / 4 = 3 steps, through x = 0, 3, 6, 10 and y = 0, 1, 2, 3. The minimum of 1
        // avoids a division by zero when both points are the same.
        const int steps = std::max(1, (longer + 3) / 4);
        for (int k = 0; k <= steps; ++k)
            pushMouse(keys, button, numbers[0] + dx * k / steps, numbers[1] + dy * k / steps, 0);
        pushMouse(keys, shift, numbers[2], numbers[3], 0);
        return true;
    }
    return false;
}

// Tries the forms from the most specific to a single character. It may leave bytes in `keys` even
// when it returns false, so the caller must pass a vector it can throw away.
bool parseToken(std::string_view token, std::vector<uint8_t>* keys) {
    // The length test lets a lone ) fall through and be typed as a character.
    if (token.size() > 2 && token.back() == ')') return parseMouse(token, keys);
    for (const auto& key : namedKeys) {
        if (equalsIgnoringCase(token, key.name)) {
            if (key.extended) keys->push_back(keyExtended);
            keys->push_back(key.code);
            return true;
        }
    }
    if (token.size() == 6 && startsWithIgnoringCase(token, "Ctrl+")) {
        char letter = lower(token[5]);
        if (letter < 'a' || letter > 'z') return false;
        // Control codes run from 1 for A to 26 for Z: Ctrl+C gives 'c' - 'a' + 1 = 3.
        keys->push_back(static_cast<uint8_t>(letter - 'a' + 1));
        return true;
    }
    // Takes a decimal code from 1 to 255 and queues it as it stands, with no conversion from
    // Unicode.
    if (token.size() > 4 && startsWithIgnoringCase(token, "Alt+")) {
        int code = 0;
        for (char digit : token.substr(4)) {
            if (digit < '0' || digit > '9') return false;
            code = code * 10 + (digit - '0');
            // Checked after each digit, so a long run of digits stops here before the int can
            // overflow.
            if (code > 255) return false;
        }
        if (code < 1) return false;
        keys->push_back(static_cast<uint8_t>(code));
        return true;
    }
    size_t at = 0;
    // The token must be exactly one character: for "ab" the first is pushed, but `at` is 1 and not
    // 2, so the token fails.
    return typeCharacter(token, &at, keys) && at == token.size();
}

// A quoted string from the opening quote at script[*at]; *at ends behind the
// closing quote.
bool parseString(std::string_view script, size_t* at, std::vector<uint8_t>* keys) {
    size_t i = *at + 1;
    while (i < script.size() && script[i] != '"') {
        // A backslash escapes just a quote or another backslash. Before anything else it is typed
        // like an ordinary character.
        if (script[i] == '\\' && i + 1 < script.size() &&
            (script[i + 1] == '"' || script[i + 1] == '\\')) {
            keys->push_back(static_cast<uint8_t>(script[i + 1]));
            i += 2;
        } else if (!typeCharacter(script, &i, keys)) {
            return false;
        }
    }
    if (i >= script.size()) return false;
    *at = i + 1;
    // The closing quote must be followed by a blank or the end, so "ab"Enter written without a gap
    // is an error.
    return *at == script.size() || isBlank(script[*at]);
}

// Where a string that could not be typed ends, for the message: behind its
// closing quote and whatever sticks to it, or at the line end when unclosed.
size_t badStringEnd(std::string_view script, size_t start) {
    size_t i = start + 1;
    // Steps over a backslash and its follower together, so an escaped quote does not end the
    // search. The length check keeps i from passing the end of the script.
    while (i < script.size() && script[i] != '"' && script[i] != '\n')
        i += script[i] == '\\' && i + 1 < script.size() ? 2 : 1;
    if (i >= script.size() || script[i] == '\n') return i;
    ++i;
    while (i < script.size() && !isBlank(script[i])) ++i;
    return i;
}

// At most this many characters of a bad token are quoted in the message.
constexpr size_t quotedCharacters = 40;

// A bad token as the message shows it: its first characters, with control
// bytes and bytes that are not well-formed UTF-8 written as \xHH, so that
// nothing in a script can reach the terminal as a control sequence.
std::string quoteToken(std::string_view token) {
    std::string out = "\"";
    size_t shown = 0;
    size_t at = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(token.data());
    while (at < token.size() && shown < quotedCharacters) {
        const uint8_t byte = bytes[at];
        // Zero marks a byte that has to be escaped; otherwise this is the byte length of the
        // character, which is copied whole.
        const size_t printable = printableBytes(bytes, token.size(), at);
        if (printable == 0) {
            char quoted[quotedByteBytes];
            quoteByte(byte, quoted);
            out += quoted;
            ++at;
        } else {
            // Escaping the backslash itself keeps a \x41 typed in the script, shown as \\x41,
            // distinct from a byte escaped here.
            if (byte == '"' || byte == '\\') out += '\\';
            out.append(token.substr(at, printable));
            at += printable;
        }
        ++shown;
    }
    out += '"';
    // The limit counts characters, but the size given for a shortened token is the full length in
    // bytes.
    if (at < token.size()) out += "... (" + std::to_string(token.size()) + " bytes)";
    return out;
}

// "line L, column C" of the byte at `offset`, both counted from 1.
std::string placeOf(std::string_view script, size_t offset) {
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (script[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

}  // namespace

Failure parseKeyScript(std::string_view script, std::vector<uint8_t>* keys) {
    // Keeps a failed script from leaving half its keys in the caller's vector.
    std::vector<uint8_t> parsed;
    size_t at = 0;
    while (at < script.size()) {
        if (isBlank(script[at])) {
            ++at;
            continue;
        }
        size_t start = at;
        bool ok;
        if (script[at] == '"') {
            ok = parseString(script, &at, &parsed);
            // parseString does not leave a usable end on failure, so the end of the quotation is
            // worked out again from the start.
            if (!ok) at = badStringEnd(script, start);
        } else {
            while (at < script.size() && !isBlank(script[at])) ++at;
            ok = parseToken(script.substr(start, at - start), &parsed);
        }
        if (!ok)
            return Error{placeOf(script, start),
                         "unknown key " + quoteToken(script.substr(start, at - start)), ""};
    }
    // Appends, so keys already in the vector stay ahead of these.
    keys->insert(keys->end(), parsed.begin(), parsed.end());
    return std::nullopt;
}

// Far more than any session of keys; /dev/zero and the like are stopped here.
constexpr size_t largestKeyScriptBytes = 4 * 1024 * 1024;

Failure loadKeyScript(const std::string& path, std::vector<uint8_t>* keys) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Error{"cannot read the key script " + path, std::strerror(errno), path};
    std::vector<uint8_t> bytes;
    const Failure read = readWholeFile(file, largestKeyScriptBytes, &bytes);
    std::fclose(file);
    // Tells a file that is too long from one that failed to read, so the message can say which it
    // was.
    if (read && stoppedAtLimit(bytes, largestKeyScriptBytes))
        return Error{
            "key script " + path + " is " + read->reason + "; no script of keys is that long", "",
            path};
    if (read) return Error{"cannot read the key script " + path, "", path};
    const std::string script(bytes.begin(), bytes.end());
    // The parser's message, with line and column, becomes the reason under the file's name.
    if (Failure failed = parseKeyScript(script, keys))
        return Error{"key script " + path, failed->message(), path};
    return std::nullopt;
}

}  // namespace host
