// The DOS program that glymconv writes for "glymconv FONT MYFONT.COM": it
// loads the font it carries as the text-mode character set, as GLYMLOAD
// does with a font file. glymconv takes this program as it is built
// (converter/FONTPROG.COM, which a test compares with the DOS build's) and
// fills in the font image at its end: the height, then 256 glyphs of that
// many rows; the file ends after the last row.
#include <stdint.h>
#include <stdio.h>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::loader;

namespace {

// Placed last in the program (the .fontimage section ends .data), so that
// the file can end after the rows a font of its height takes.
struct FontImage {
    char magic[8];  // "GLYMFONT"
    uint8_t height;
    uint8_t unused[7];
    uint8_t rows[256 * 32];
};

}  // namespace

__attribute__((section(".fontimage"), used))
FontImage fontImage = {{'G', 'L', 'Y', 'M', 'F', 'O', 'N', 'T'}, 0, {}, {}};

extern const char programShortHelp[] =
    "Installs the font it holds as the text-mode character set.\n"
    "  /R  and keeps it resident through mode sets (as GLYMLOAD /R does)\n"
    "  /U  removes the resident font loader\n"
    "Made by glymconv (Glymora) from a font file.\n";

namespace {

bool isOption(const char* argument, char letter) {
    return argument[0] == '/' && argument[2] == 0 &&
           (argument[1] == letter || argument[1] == letter - 'A' + 'a');
}

}  // namespace

int programMain(int argc, char** argv) {
    // Nothing, /R or /U; anything else loads nothing.
    const bool resident = argc == 2 && isOption(argv[1], 'R');
    if (argc > 2 || (argc == 2 && !resident && !isOption(argv[1], 'U'))) {
        consoleWrite("Error: Usage is this program alone, or with /R or /U\n");
        return 1;
    }
    if (argc == 2 && isOption(argv[1], 'U')) {
        switch (removeResident()) {
            case residentRemoved:
                consoleWrite("The resident font loader is removed\n");
                return 0;
            case residentHookedAfter:
                consoleWrite(
                    "Error: another program has hooked INT 10h after the resident "
                    "font loader; it stays\n");
                return 1;
            default:
                consoleWrite("Error: no font loader is resident\n");
                return 1;
        }
    }
    const uint8_t height = fontImage.height;
    if (height < 1 || height > 32) {
        consoleWrite("Error: this program holds no font\n");
        return 1;
    }
    constexpr char shorterGlyphsText[] =
        "Error: the resident font loader keeps shorter glyphs; remove it (/U) first\n";
    // Refused before the font is loaded, so that the screen stays as it was.
    if (resident && !residentHasRoom(height)) {
        consoleWrite("%s", shorterGlyphsText);
        return 1;
    }
    setVideoMode(videoModeText80x25);
    loadUserFont(fontImage.rows, 256, 0, 0, height);
    consoleWrite("Your new font is now in effect until a screen MODE command is issued\n");
    if (resident) {
        char staying[100];
        snprintf(staying, sizeof staying,
                 "It stays resident in %u paragraphs and keeps the font through mode sets\n",
                 static_cast<unsigned>(residentParagraphs(height)));
        if (stayResident(fontImage.rows, height, staying) == residentReplaced) {
            consoleWrite("The resident font loader keeps this font now\n");
            return 0;
        }
        consoleWrite("%s", shorterGlyphsText);
        return 1;
    }
    return 0;
}
