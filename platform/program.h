// The entry point that each program provides. The platform's own start-up
// (the host's settings and display, or the DOS runtime) runs first and then
// calls programMain; its result is the program's exit status.
#pragma once

#include <stdint.h>

enum class ProgramKind : uint8_t {
    editor,  // glymora: graphics mode 10h, keyboard
    loader,  // glymload: text mode font install
};

// Defined once by each program.
extern const ProgramKind programKind;
int programMain(int argc, char** argv);

// A line that says where the user is, for a title bar outside the screen:
// the host's window shows it as its title; DOS has no such place. The facts
// beside it let the platform add to the line: the character the user is at
// (in the font named `fontName`), whether the font has changed since it was
// last loaded or saved, and the number of the font's state (a message
// about a file stands until the state changes).
struct TitleFacts {
    const char* fontName;
    int16_t character;
    bool changed;
    uint16_t state;
};
void showTitleLine(const char* text, const TitleFacts& facts);
