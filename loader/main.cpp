// glymload: installs a font file's 256 glyphs as the text-mode font (a
// console font's first 512 into the adapter's two character sets).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fontfile/font_file.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/program.h"
#include "testpage/test_page.h"

const ProgramKind programKind = ProgramKind::loader;

namespace {

constexpr char bannerText[] = "GLYMLOAD Version 3.0  Copyright 2026 Glymora Makers";

constexpr uint16_t fontGlyphCount = fontFileGlyphs;
constexpr uint16_t firstGlyphCode = 0;
constexpr uint8_t fontBlock = 0;
// A character cell of an EGA/VGA has 1 to 32 scan lines.
constexpr int16_t smallestGlyphHeight = 1;
constexpr int16_t largestGlyphHeight = largestFontFileHeight;

void writeBanner() {
    consoleWrite("%s\n", bannerText);
}

// Where the platform has a place for it (standard error on Linux), the
// reason goes there too, in the system's words.
int refuseUnreadable(const char* name, FileProblem problem = fromPlatform) {
    reportFileError(false, name, problem);
    writeBanner();
    consoleWrite("Error: Unable to read %s", name);
    return 1;
}

// Glyph after glyph, `height` rows each, as the font file's rows come.
struct PackedTable {
    uint8_t* rows;
    int16_t height;
};

uint8_t* packedRows(int character, void* context) {
    const PackedTable* table = static_cast<const PackedTable*>(context);
    return table->rows + character * table->height;
}

// The error for a font of a height that cannot be loaded.
int refuseHeight(const char* name, long height) {
    writeBanner();
    consoleWrite("Error: %s is not a font file (glyph height %ld; %d to %d rows can be loaded)\n",
                 name, height, smallestGlyphHeight, largestGlyphHeight);
    return 1;
}

// The font's test page, in a window that stays up. A whole font read (null
// for a font file) shows its first 512 glyphs (the second 256 from block 1)
// and its own characters in the sample.
void showTestPage(const char* name, int16_t height, const GlyphStore* whole) {
    const bool vga = queryDisplayCombination().al == displayCombinationSupported;
    const uint8_t rows = static_cast<uint8_t>((vga ? 400 : 350) / height);
    const TestPage page = {name, height, 80, rows, vga, 0x07, "", whole, 0};
    loadTestPageFont(page, fontGlyphCount);
    selectTestPageMaps(page);
    drawTestPage(page);
}

// Loads `height`-row glyphs from `table` (256 x height bytes) and says so;
// in a window that stays up, the font's test page shows it too (`whole`: the
// whole font they come from, or null).
int install(const char* name, const uint8_t* table, int16_t height,
            const GlyphStore* whole = nullptr) {
    setVideoMode(videoModeText80x25);
    loadUserFont(table, fontGlyphCount, firstGlyphCode, fontBlock, static_cast<uint8_t>(height));
    if (whole != nullptr && whole->glyphCount > fontGlyphCount) {
        // Glyphs 256 to 511 into the second block, shown where a cell's
        // intensity bit is set.
        const TestPage page = {name, height, 80, 25, false, 0x07, "", whole};
        loadTestPageFont(page, fontGlyphCount);
        setCharacterMaps(characterMapsBlock1Bright);
    }
    writeBanner();
    consoleWrite("Your new font is now in effect until a screen MODE command is issued\n");
    if (textScreenStaysInWindow()) showTestPage(name, height, whole);
    return 0;
}

// A font of another tool's format: `status` gets the program's end, true
// when the file was one.
bool installForeignFont(const char* name, int* status) {
    GlyphStore font;
    initGlyphStore(&font);
    int16_t height = 0;
    const ForeignFontRead read = readForeignFont(name, &font, &height);
    if (read == foreignFontNone) return false;
    if (read == foreignFontUnusable) {
        *status = height > largestGlyphHeight ? refuseHeight(name, height) : refuseUnreadable(name);
        return true;
    }
    // The adapter's 256 glyphs, glyph after glyph, `height` rows each, as the
    // font file's rows come; the whole font to where a screen holds more.
    const long slotBytes = static_cast<long>(fontGlyphCount) * height;
    uint8_t* table = static_cast<uint8_t*>(malloc(static_cast<size_t>(slotBytes)));
    if (table == nullptr) {
        freeGlyphStore(&font);
        writeBanner();
        consoleWrite("Error: Not enough memory to load %s\n", name);
        *status = 1;
        return true;
    }
    memset(table, 0, static_cast<size_t>(slotBytes));
    for (int c = 0; c < fontGlyphCount && c < font.glyphCount; ++c)
        memcpy(table + c * height, glyphRowsToRead(&font, c), static_cast<size_t>(height));
    offerWholeFont(&font, height);
    *status = install(name, table, height, &font);
    freeGlyphStore(&font);
    free(table);
    return true;
}

// /R or /U (either case), the resident loader's options where there is one.
bool isOption(const char* argument, char letter) {
    return residentAvailable() && argument[0] == '/' && argument[2] == 0 &&
           (argument[1] == letter || argument[1] == letter - 'A' + 'a');
}

int removeResidentCopy() {
    writeBanner();
    switch (removeResident()) {
        case residentRemoved:
            consoleWrite("GLYMLOAD is no longer resident\n");
            return 0;
        case residentHookedAfter:
            consoleWrite(
                "Error: another program has hooked INT 10h after GLYMLOAD; it stays resident\n");
            return 1;
        default:
            consoleWrite("Error: GLYMLOAD is not resident\n");
            return 1;
    }
}

constexpr char shorterGlyphsText[] =
    "Error: the resident GLYMLOAD keeps shorter glyphs; remove it (GLYMLOAD /U) "
    "and load this font again\n";

// After the font is in: it stays, in the resident copy there is or in this
// program, which then ends resident.
int keepResident(const uint8_t* table, int16_t height) {
    const uint8_t rows = static_cast<uint8_t>(height);
    char staying[100];
    snprintf(staying, sizeof staying,
             "GLYMLOAD stays resident in %u paragraphs and keeps the font through mode sets\n",
             static_cast<unsigned>(residentParagraphs(rows)));
    if (stayResident(table, rows, staying) == residentReplaced) {
        consoleWrite("The resident GLYMLOAD keeps this font now\n");
        return 0;
    }
    consoleWrite("%s", shorterGlyphsText);
    return 1;
}

}  // namespace

int programMain(int argc, char** argv) {
    if (argc == 2 && isOption(argv[1], 'U')) return removeResidentCopy();
    const bool resident = argc == 3 && isOption(argv[1], 'R');
    // "GLYMLOAD /R" names no file; "/R" is no file name then.
    if ((argc != 2 && !resident) || (argc == 2 && isOption(argv[1], 'R'))) {
        writeBanner();
        consoleWrite("Error: Usage is GLYMLOAD <file>\n");
        return 1;
    }
    const char* name = argv[resident ? 2 : 1];
    int status = 0;
    if (installForeignFont(name, &status)) return status;
    FILE* file = openFileForReading(name);
    if (file == nullptr) return refuseUnreadable(name);

    const long fileHeight = fontFileHeight(file);
    if (fileHeight < 0) {
        fclose(file);
        return refuseUnreadable(name);
    }
    if (fileHeight < smallestGlyphHeight || fileHeight > largestGlyphHeight) {
        fclose(file);
        return refuseHeight(name, fileHeight);
    }
    const int16_t height = static_cast<int16_t>(fileHeight);

    // Exactly the rows that are read and handed over; the 1 to 255 bytes of an
    // odd size stay in the file.
    long tableBytes = static_cast<long>(fontGlyphCount) * height;
    uint8_t* table = static_cast<uint8_t*>(malloc(static_cast<size_t>(tableBytes)));
    if (table == nullptr) {
        fclose(file);
        writeBanner();
        consoleWrite("Error: Not enough memory to load %s\n", name);
        return 1;
    }
    PackedTable packed = {table, height};
    bool complete = readFontFileGlyphs(file, height, packedRows, &packed);
    fclose(file);
    if (!complete) {
        free(table);
        return refuseUnreadable(name);
    }

    // A resident copy without room for these glyphs refuses them before the
    // font is loaded: the screen stays as it was.
    if (resident && !residentHasRoom(static_cast<uint8_t>(height))) {
        free(table);
        writeBanner();
        consoleWrite("%s", shorterGlyphsText);
        return 1;
    }
    status = install(name, table, height);
    if (status == 0 && resident) status = keepResident(table, height);
    free(table);
    return status;
}
