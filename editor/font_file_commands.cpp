// F6 saves the font as a binary font file, F4 loads one; Ctrl+F4 takes
// glyphs from one.
#include "editor/font_file_commands.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "editor/font_commands.h"
#include "editor/font_view.h"
#include "editor/help_area.h"
#include "editor/history.h"
#include "editor/layout.h"
#include "editor/line_entry.h"
#include "editor/safe_save.h"
#include "editor/screen.h"
#include "editor/selection.h"
#include "editor/workspace.h"
#include "fontfile/font_file.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/program.h"

namespace {

constexpr char savingMessage[] =
    "Saving VGA font definition data as binary file. Please wait      ";
constexpr char readingMessage[] =
    "Reading font definition data as binary file. Please wait         ";
constexpr char readingError[] =
    "ERROR: Reading file. (Press A key To Continue)                          ";
static_assert(sizeof savingMessage - 1 == 65 && sizeof readingMessage - 1 == 65,
              "progress messages are 65 cells");
static_assert(sizeof readingError - 1 == 72, "the reading error is 72 cells");

constexpr int16_t minFileHeight = 1;
constexpr int16_t maxFileHeight = largestFontFileHeight;

// A save in another format: the size of the file the platform made.
uint32_t foreignByteCount = 0;

void writeFontFileBody(SafeSave* save) {
    saveBytes(save, fontFileIdText, fontFileIdBytes);
    const uint8_t end = fontFileEndOfText;
    saveBytes(save, &end, 1);
    for (int c = 0; c < glyphCount; ++c)
        saveBytes(save, glyphRowToRead(c, 0), static_cast<size_t>(workspace.charHeight));
}

uint8_t* discardedRows(int, void* context) {
    return static_cast<uint8_t*>(context);
}

// Glyph c's rows in the store, noted for the history and cleared first.
uint8_t* notedStoreRows(int character, void*) {
    noteGlyph(static_cast<int16_t>(character));
    uint8_t* rows = glyphRow(character, 0);
    memset(rows, 0, static_cast<size_t>(workspace.glyphStore->rowStride));
    return rows;
}

// Reads the glyphs of an open font file into the store; gives the height,
// or 0 when the height lies outside what the store holds or a seek or read
// fails. The file is read to its end once before any glyph changes, so that
// a short or unreadable file changes nothing; only a file changed since
// then ends early the second time, and what was read is a change of the
// history, to be undone.
int16_t readGlyphs(FILE* file) {
    const long height = fontFileHeight(file);
    if (height < minFileHeight || height > maxFileHeight) return 0;
    uint8_t discarded[maxFileHeight];
    const int16_t rows = static_cast<int16_t>(height);
    if (!readFontFileGlyphs(file, rows, discardedRows, discarded)) return 0;
    if (fseek(file, fontFileHeaderBytes, SEEK_SET) != 0) return 0;
    // Where there is no room for its rows, the font is refused as one of a
    // height the store cannot hold.
    if (!beginNewFont(glyphCount, rows)) return 0;
    const bool read = readFontFileGlyphs(file, rows, notedStoreRows, nullptr);
    finishNewFont(nullptr);
    return read ? rows : 0;
}

void showReadingError() {
    do {
        setCursor(helpSecondRow, helpColumn, workPage);
        writeText(readingError, colourLightGrey, workPage);
    } while (!waitForWholeKey());
}

}  // namespace

// A font in another format, as the platform made it from the workspace.
void writeForeignBody(SafeSave* save) {
    uint8_t piece[128];
    for (uint32_t at = 0; at < foreignByteCount && !save->failed; at += sizeof piece) {
        const uint32_t left = foreignByteCount - at;
        const uint32_t bytes = left < sizeof piece ? left : sizeof piece;
        foreignFontPart(at, piece, bytes);
        saveBytes(save, piece, bytes);
    }
}

bool saveFontFile() {
    const char* name = askSaveName();
    if (name == nullptr) {
        showLegendInUse();
        return false;
    }
    setCursor(helpFirstRow, helpColumn, workPage);
    consoleWrite("%s", savingMessage);
    noteProgressMessage(savingMessage);
    SaveTarget target;
    bool saved = false;
    if (confirmOverwrite(name, &target)) {
        // Where the platform writes other formats, the name may ask for one.
        char systemName[systemNameBytes(fileNameMaxLength)];
        if (!systemFileName(name, systemName, sizeof systemName)) systemName[0] = 0;
        const ForeignFontSave foreign = foreignFontBytes(systemName, workspace.glyphStore,
                                                         workspace.charHeight, &foreignByteCount);
        // A format that cannot be made here is refused before any file is.
        if (foreign == foreignSaveFailed)
            refuseSave(&target);
        else
            saved = writeFileSafely(
                &target, foreign == foreignSaveNone ? writeFontFileBody : writeForeignBody);
        if (saved)
            reportFileSaved(target.path, workspace.glyphStore, workspace.charHeight,
                            foreign == foreignSaveNone ? savedFontFile : savedForeign);
    }
    showLegendInUse();
    return saved;
}

bool loadFontFile() {
    const char* name = askReadName();
    if (name == nullptr) {
        showLegendInUse();
        return false;
    }
    return loadNamedFontFile(nullptr);
}

bool loadNamedFontFile(const char* given) {
    const char* name = workspace.readName;
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(readingMessage, colourLightGrey, workPage);
    noteProgressMessage(readingMessage);

    char typedSystemName[systemNameBytes(fileNameMaxLength)];
    const char* systemName = given;
    if (given == nullptr) {
        if (name[0] == 0 || !systemFileName(name, typedSystemName, sizeof typedSystemName)) {
            reportFileError(false, name, name[0] ? nameTooLong : noFileName);
            showReadingError();
            return false;
        }
        systemName = typedSystemName;
    }
    // A font of another tool's format is read as such (where the platform
    // reads them, there is memory for its glyphs); any other file as a font
    // file.
    const int16_t heightWas = workspace.charHeight;
    int16_t height = 0;
    GlyphStore read;
    startReadingStore(&read);
    const ForeignFontRead foreign = readForeignFont(systemName, &read, &height);
    bool refused = foreign == foreignFontUnusable;
    FileProblem problem = fromPlatform;
    if (foreign == foreignFontRead && !replaceWholeFont(&read, height)) {
        refused = true;
        problem = noRoomForFont;  // no memory here for so many glyphs or rows
    }
    freeGlyphStore(&read);
    if (refused) {
        reportFileError(false, systemName, problem);
        showReadingError();
        return false;
    }
    if (foreign == foreignFontNone) {
        FILE* file = openFileForReading(systemName);
        if (file == nullptr) {
            reportFileError(false, systemName, fromPlatform);
            showReadingError();
            return false;
        }
        height = readGlyphs(file);
        fclose(file);
        if (height == 0) {
            reportFileError(false, systemName, noFontFileSize);
            showReadingError();
            return false;
        }
    }

    workspace.charHeight = height;
    noteShownFontName(workspace.readName);
    showFontChange({everyGlyph, showsName | showsHeight, gridOutlinesBack, heightWas, {}});
    return true;
}

namespace {

uint8_t* otherStoreRows(int character, void* context) {
    return glyphRows(static_cast<GlyphStore*>(context), character);
}

// The font in file `name` (any format F4 reads) into `font`, an empty store:
// gives its height, or 0 when it cannot be read (the platform has said why)
// or there is no memory for it.
int16_t readOtherFont(const char* name, GlyphStore* font, FileProblem* problem) {
    int16_t height = 0;
    *problem = fromPlatform;
    const ForeignFontRead foreign = readForeignFont(name, font, &height);
    if (foreign == foreignFontRead) return height;
    if (foreign == foreignFontUnusable) return 0;
    FILE* file = openFileForReading(name);
    if (file == nullptr) return 0;
    const long rows = fontFileHeight(file);
    *problem = noFontFileSize;
    if (rows >= minFileHeight && rows <= maxFileHeight) {
        height = static_cast<int16_t>(rows);
        *problem = noRoomForFont;
        if (reserveGlyphs(font, glyphCount, height)) {
            font->glyphCount = glyphCount;
            font->table = tableByPlace;
            *problem = noFontFileSize;
            if (!readFontFileGlyphs(file, height, otherStoreRows, font)) height = 0;
        } else {
            height = 0;
        }
    } else {
        height = 0;
    }
    fclose(file);
    return height;
}

// The glyph of `from` that stands for what glyph `glyph` of the font stands
// for (the first of its characters that `from` has), or -1.
int32_t sameCharacterIn(const GlyphStore* from, int32_t glyph) {
    uint32_t at = 0;
    const uint32_t* characters;
    for (int n; (n = glyphCharacterEntry(workspace.glyphStore, glyph, &at, &characters)) > 0;) {
        if (n != 1) continue;
        const int32_t found = glyphForCharacter(from, characters[0]);
        if (found >= 0) return found;
    }
    return -1;
}

}  // namespace

bool takeGlyphsFromFile() {
    const char* name = askReadName();
    if (name == nullptr) {
        showLegendInUse();
        return false;
    }
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(readingMessage, colourLightGrey, workPage);
    noteProgressMessage(readingMessage);
    char systemName[systemNameBytes(fileNameMaxLength)];
    if (name[0] == 0 || !systemFileName(name, systemName, sizeof systemName)) {
        reportFileError(false, name, name[0] ? nameTooLong : noFileName);
        showReadingError();
        return false;
    }
    GlyphStore other;
    startReadingStore(&other);
    FileProblem problem;
    const int16_t otherHeight = readOtherFont(systemName, &other, &problem);
    if (otherHeight == 0) {
        freeGlyphStore(&other);
        reportFileError(false, systemName, problem);
        showReadingError();
        return false;
    }
    // The range, or the whole font; by character where both fonts say what
    // their glyphs stand for, else by number.
    GlyphStore* store = workspace.glyphStore;
    int32_t first = 0, last = store->glyphCount - 1;
    selectedRange(&first, &last);
    const bool byCharacter = store->table != tableNone && other.table != tableNone;
    const int16_t height = workspace.charHeight;
    const int16_t rows = otherHeight < height ? otherHeight : height;
    int32_t came = 0, missing = 0;
    beginStep(false);
    for (int32_t glyph = first; glyph <= last; ++glyph) {
        const int32_t from = byCharacter                ? sameCharacterIn(&other, glyph)
                             : glyph < other.glyphCount ? glyph
                                                        : -1;
        if (from < 0) {
            ++missing;
            continue;
        }
        noteGlyph(glyph);
        uint8_t* to = glyphRows(store, glyph);
        memset(to, 0, static_cast<size_t>(height));
        memcpy(to, glyphRowsToRead(&other, from), static_cast<size_t>(rows));
        ++came;
    }
    endStep(nullptr);
    freeGlyphStore(&other);
    showFontChange({everyGlyph, 0, gridOutlinesBack, 0, {}});
    char note[fileNameBufferBytes + 80];
    int length = snprintf(note, sizeof note, "%ld glyphs came from %s, %ld missing",
                          static_cast<long>(came), name, static_cast<long>(missing));
    if (otherHeight != height && length > 0 && static_cast<size_t>(length) < sizeof note)
        snprintf(note + length, sizeof note - static_cast<size_t>(length), "; its %d rows %s to %d",
                 otherHeight, otherHeight > height ? "cut" : "padded", height);
    reportNote(note);
    return false;
}
