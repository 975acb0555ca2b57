// The entry point that each program provides. The platform's own start-up
// (the host's settings and display, or the DOS runtime) runs first and then
// calls programMain; its result is the program's exit status.
#pragma once

#include <stdint.h>

enum class ProgramKind : uint8_t {
    editor,  // glymora: graphics mode 10h, keyboard
    loader,  // glymload: text mode font install
    helper,  // a program that another one runs for it, without screen or keys (DOS)
};

// Defined once by each program.
extern const ProgramKind programKind;
// The program's usage text for --help where the platform has such an option
// (Linux), and the short one for /? (DOS).
extern const char programHelp[];
extern const char programShortHelp[];
int programMain(int argc, char** argv);

// A line that says where the user is, for a title bar outside the screen:
// the host's window shows it as its title; DOS has no such place. The facts
// beside it let the platform add to the line: the glyph the user is at in
// the font (whose Unicode characters it shows), whether the font has changed
// since it was last loaded or saved, and the number of the font's state (a
// message about a file stands until the state changes).
struct GlyphStore;
struct TitleFacts {
    const GlyphStore* font;
    int32_t glyph;
    bool changed;
    uint16_t state;
};
void showTitleLine(const char* text, const TitleFacts& facts);
// A note for the user where there is a place for it (the host's title line,
// until the font next changes, and standard error; DOS has none).
void reportNote(const char* text);

// Whether closing the program's window (the host's; DOS has no such button)
// is a key: while set, a close comes from readKey as 0 and scanClose, and the
// program asks what it asks at that key wait and ends when it will. Unset (at
// start), a close ends the program at once with status 0.
void setCloseIsKey(bool isKey);

// True where the program's text screen is shown in a window that stays up
// after the program until a key (the host's window); false on a console
// and on DOS.
bool textScreenStaysInWindow();
