// File operations beyond the C standard streams that the programs need: the
// system's spelling of a typed name, opening a font for reading, and the
// steps of a save that never puts the old file at risk.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "fontfile/font_model.h"
#include "platform_limits.h"  // savePathBytes

// Names typed in the editor are in its own character set (code page 437);
// the system may spell them with more bytes (UTF-8 takes up to three a
// character). A buffer of this size holds the system's spelling of a typed
// name of `typedLength` characters.
constexpr size_t systemNameBytes(size_t typedLength) {
    return 3 * typedLength + 1;
}
// Writes the system's spelling of the zero-terminated `typed` name into
// `name`; false when it does not fit in `nameBytes`.
bool systemFileName(const char* typed, char* name, size_t nameBytes);

// The other way: the system's name `name` in the editor's character set, a
// character it has no code for as '?', cut to fit `typedBytes`.
void typedFileName(const char* name, char* typed, size_t typedBytes);

// Tab at a file-name prompt: each name that completes the typed name
// `typed` (a folder's path, then the start of a name in it), in the editor's
// character set, goes to `visit` as the typed folder part followed by the
// name, `nameStart` where the name begins; a folder's name ends in the
// system's separator. On Linux in sorted order, the names that start with a
// dot only for a start with a dot; on DOS in the folder's order.
using CompletionVisitor = void (*)(const char* completion, size_t nameStart, void* context);
void findCompletions(const char* typed, CompletionVisitor visit, void* context);

// Opens an existing regular file for binary reading. Anything else (a
// folder, a pipe, a device) is refused at once, without waiting for a writer
// or a device to answer. Null on failure.
FILE* openFileForReading(const char* name);

// Where a save goes, decided once when the program looks for an existing
// file: a link is resolved there, and the finished file later replaces
// exactly this path, whatever has been put at the name meanwhile. From the
// temporary file's creation on, every step works in the folder found then,
// even if another folder is put at its path.
struct SaveTarget {
    char path[savePathBytes];  // the system's name of the file to replace or create
    bool exists;               // something stands at the name
    bool usable;               // a regular file may be written there
    bool foreignLink;          // refused: another user's link in a shared folder
    bool notAFile;             // what stands at the name is a folder or a device
    unsigned mode;             // permission bits of the file replaced
    // The folder, as found (where the platform has such), and once the
    // temporary file is made, open.
    int folder;
    uint64_t folderDevice, folderInode;
};
// Fills `target` for the system name `name`. An existing file that is not a
// regular file, or that may not be written, or a name too long to keep, or
// a link that another user put in a shared sticky folder, leaves the target
// unusable.
void findSaveTarget(const char* name, SaveTarget* target);

// Room for a temporary file's name beside any target.
constexpr size_t tempNameBytes = savePathBytes + 32;
// Creates a new, empty temporary file in the target's folder, never reusing
// or following anything already there, that only this user may open. Its
// name goes to `tempName`. Null when none can be made (also when the
// folder is no longer the one found).
FILE* createTempFile(SaveTarget* target, char* tempName);
// Gives the written temporary file its final permissions (those of the file
// it replaces, or a new file's), puts it on the disk, closes it and moves it
// onto the target's path. False on any failure; the file is closed then and
// `tempName` is still there for discardTempFile.
bool commitTempFile(FILE* file, const char* tempName, SaveTarget* target);
// Removes a temporary file that will not be committed.
void discardTempFile(SaveTarget* target, const char* tempName);

// A save, the one way every program saves: the new contents go to a
// temporary file beside `target` (from findSaveTarget), written by
// `writeBody(FILE*)` (true when every byte went), which is committed in the
// target's place; on any failure the temporary file is removed and the
// target keeps its old contents.
enum SaveOutcome : uint8_t {
    saveDone,
    saveNotCreated,  // no temporary file could be made
    saveNotWritten,  // a write, the sync or the move failed
};
template <typename WriteBody>
SaveOutcome saveThroughTempFile(SaveTarget* target, WriteBody writeBody) {
    char tempName[tempNameBytes];
    FILE* file = createTempFile(target, tempName);
    if (file == nullptr) return saveNotCreated;
    if (!writeBody(file)) {
        fclose(file);
        discardTempFile(target, tempName);
        return saveNotWritten;
    }
    if (!commitTempFile(file, tempName, target)) {
        discardTempFile(target, tempName);
        return saveNotWritten;
    }
    return saveDone;
}

// Fonts kept in the formats of other tools (a console font, an X bitmap
// font, an image sheet), recognised by what the file holds.
enum ForeignFontRead {
    foreignFontNone,      // the file holds none of them; the caller reads it its own way
    foreignFontRead,      // the glyphs are read
    foreignFontUnusable,  // one of them, but broken or of glyphs that cannot be used here
};
// When the file `name` holds a font of one of those formats (or, by a name
// ending in .fNN, .raw or .bin, raw glyph rows), reads the whole font into
// `font` (an empty store): every glyph in the file's order, the rows from the
// height on zero, each glyph's Unicode characters and what a save back to the
// file's format needs; `height` gets the height. A BDF font of characters
// that all have a place in code page 437 is placed into that order instead.
// Glyphs must be 8 pixels wide and 1 to 32 rows high. An unusable font
// leaves `height` at its height when it is known, else 0.
ForeignFontRead readForeignFont(const char* name, GlyphStore* font, int16_t* height);

// Saving in the format that a name asks for (.psf, .psf.gz, .bdf, .png,
// .fNN, .raw, .bin), where the platform can; any other name is the editor's
// own font file.
enum ForeignFontSave {
    foreignSaveNone,    // the name asks for the font file
    foreignSaveBytes,   // the file is made: foreignFontPart gives its bytes
    foreignSaveFailed,  // the font cannot be made in that format
};
// Makes the file for `saveName` of the whole font at `height`; `count` gets
// its size. The file's bytes are kept until the next call (on DOS they may
// lie beyond the program's segment, so they are given a piece at a time).
ForeignFontSave foreignFontBytes(const char* saveName, const GlyphStore* font, int16_t height,
                                 uint32_t* count);
// `bytes` of that file from byte `from` on, into `to`.
void foreignFontPart(uint32_t from, uint8_t* to, uint32_t bytes);
// Where there is a place to say it (the host's title line and standard
// error; DOS has none): why the file `name` (the system's name) could not be
// read or saved. `fromPlatform`: in the platform's own words for the last
// failure of its file operations.
enum FileProblem : uint8_t { fromPlatform, noFileName, nameTooLong, noFontFileSize, noRoomForFont };
void reportFileError(bool saving, const char* name, FileProblem problem);
// And that `name` was saved with the font's `height` in the form `form`,
// what it holds, and what of the font it could not hold.
enum SavedForm : uint8_t {
    savedFontFile,  // the editor's font file: 256 glyphs, no table
    savedCSource,   // the C source: the same
    savedForeign,   // the bytes foreignFontBytes made last
};
void reportFileSaved(const char* name, const GlyphStore* font, int16_t height, SavedForm form);

// The whole font for a text screen that holds more than the adapter's 256
// glyphs with a Unicode map of its own (the Linux console): the loader
// offers it before it loads the first 256 glyphs into the adapter; the
// platform copies what it needs. Elsewhere nothing is done.
void offerWholeFont(const GlyphStore* font, int16_t height);

// --- the user's own file in the preview (Ctrl+O) ---------------------------
// Text, ANSI art or XBIN art read into lines of text cells and kept until
// another file replaces it, so that every preview can show it again in the
// glyphs of the moment.
enum ShownFileKind : uint8_t { shownText, shownUtf8Text, shownAnsiArt, shownXbinArt };
struct ShownFile {
    uint8_t kind;  // ShownFileKind
    uint32_t columns, lines;
    bool iceColours;  // attribute bit 7 a bright background rather than blink
    bool glyphs512;   // attribute bit 3 picks glyphs 256 to 511
    bool palette;     // `colours` holds the art's 16 colours, red, green, blue, 6 bits each
    uint8_t colours[48];
};
// A cell: for text a Unicode character (its attribute 0: the page's own
// colours), for art a character code 0 to 255 and its attribute.
struct ShownCell {
    uint32_t code;
    uint8_t attribute;
};
// Whether the platform reads such files: where it does not, false with
// `why`, a text for the preview's first row.
bool shownFilesReadable(const char** why);
// Reads the file `name` (the system's name) and keeps it in place of the
// one kept before; false, none kept, with why not in `why` (cut to fit
// `whyBytes`).
bool readShownFile(const char* name, char* why, size_t whyBytes);
// The file kept, in `file`; false when none is.
bool keptShownFile(ShownFile* file);
// Forgets the file kept.
void dropShownFile();
// `count` cells of line `line` of the file kept from column `column` on:
// blanks past the line's end.
void shownFileCells(uint32_t line, uint32_t column, int count, ShownCell* cells);
