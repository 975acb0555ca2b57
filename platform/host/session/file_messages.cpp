// What the host says about files beyond the DOS messages on the screen: why
// a read or a save failed, in the system's words, and what a save wrote; on
// standard error and in the window's title.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/host/files/foreign_font.h"
#include "platform/host/files/terminal_text.h"
#include "platform/host/session/session.h"

namespace host {

void tellUser(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", sessionConfig().programName, terminalText(line).c_str());
    setTitleNote(line);
}

}  // namespace host

void reportNote(const char* text) {
    host::tellUser(text);
}

void reportFileError(bool saving, const char* name, FileProblem problem) {
    std::string why;
    switch (problem) {
        case noFileName:
            why = "no file name given";
            break;
        case nameTooLong:
            why = "the name is too long";
            break;
        case noFontFileSize:
            why = "not a font file of 1 to 32 rows a glyph (its size gives none)";
            break;
        case noRoomForFont:
            why = "not enough memory for its glyphs";
            break;
        case fromPlatform:
            why = host::lastFileProblem().reason;
            if (why.empty()) why = errno ? std::strerror(errno) : "it failed";
            break;
    }
    host::tellUser(std::string(saving ? "cannot save to " : "cannot read ") + name + ": " + why);
}

void reportFileSaved(const char* name, const GlyphStore* font, int16_t height, SavedForm form) {
    host::tellUser(std::string("saved ") + name + ": " + host::savedFileFacts(font, height, form));
}
