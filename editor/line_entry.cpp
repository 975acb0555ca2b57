// The line entry that takes typed text in place on the working screen, the
// two file-name prompts that use it, and the overwrite question.
#include "editor/line_entry.h"

#include <string.h>

#include "editor/help_area.h"
#include "editor/layout.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"

namespace {

constexpr uint8_t firstPrintable = 32;

constexpr uint8_t saveFieldColumn = 23;
constexpr uint8_t readFieldColumn = 21;

// Each prompt line covers the 76 cells from column 2 to column 77.
constexpr char savePrompt[] =
    "File name to save as                                                        ";
constexpr char readPrompt[] =
    "File name to read                                                           ";
static_assert(sizeof savePrompt - 1 == 76 && sizeof readPrompt - 1 == 76,
              "prompt lines are 76 cells");

constexpr char overwriteQuestion[] = "File already exists! Do you want to replace it? (y/N) ";

struct Entry {
    char* text;
    int16_t maxLength;
    int16_t length;
    int16_t index;  // where the next character goes; 0 <= index <= length
    // The field: `cells` cells from (row, column) showing the text from its
    // character `first` on; the cursor's cell is at most one past it.
    int16_t cells;
    int16_t first;
    uint8_t row;
    uint8_t column;
    bool completesNames;  // Tab completes a file name
    bool matchesShown;    // the message row lists the names that complete it
};

uint8_t cursorColumn(const Entry& e) {
    return static_cast<uint8_t>(e.column + e.index - e.first);
}

void placeCursor(const Entry& e) {
    setCursor(e.row, cursorColumn(e), workPage);
}

// The character shown in the cursor's cell: a blank after the last character.
unsigned char cellCharacter(const Entry& e) {
    return e.index < e.length ? static_cast<unsigned char>(e.text[e.index]) : ' ';
}

void showCellCharacter(const Entry& e) {
    placeCursor(e);
    consoleWrite("%c", cellCharacter(e));
}

void showUnderscore(const Entry& e) {
    placeCursor(e);
    consoleWrite("_");
}

void redisplayField(const Entry& e) {
    setCursor(e.row, e.column, workPage);
    consoleWrite("%-*.*s", e.cells, e.cells, e.text + e.first);
}

void redisplayAfterDelete(const Entry& e) {
    if (e.length - e.first >= e.cells) {
        redisplayField(e);
        return;
    }
    setCursor(e.row, e.column, workPage);
    consoleWrite("%s ", e.text + e.first);
}

// Scrolls a text longer than its field so that the cursor's cell stays in
// it (or just past it, as after a full field); true when it scrolled.
bool scrollToCursor(Entry& e) {
    int16_t first = e.first;
    if (e.index < first) first = e.index;
    if (e.index - first > e.cells) first = static_cast<int16_t>(e.index - e.cells);
    if (first == e.first) return false;
    e.first = first;
    return true;
}

// Removes the character at `at`, moving the rest one place left.
void removeAt(Entry& e, int16_t at) {
    memmove(e.text + at, e.text + at + 1, static_cast<size_t>(e.length - at));
    --e.length;
}

// Inserts at the cursor; a full text loses its last character instead of growing.
void insertAtCursor(Entry& e, char c) {
    const int16_t kept = e.length < e.maxLength ? e.length : static_cast<int16_t>(e.maxLength - 1);
    memmove(e.text + e.index + 1, e.text + e.index, static_cast<size_t>(kept - e.index));
    e.text[e.index] = c;
    e.length = static_cast<int16_t>(kept + 1);
    e.text[e.length] = 0;
    ++e.index;
}

// Handles one extended key by its scan code; true when it changed the cursor or text.
bool handleExtendedKey(Entry& e, uint8_t scan) {
    switch (scan) {
        case scanHome:
            e.index = 0;
            return true;
        case scanEnd:
            e.index = e.length;
            return true;
        case scanLeft:
            if (e.index == 0) return false;
            --e.index;
            return true;
        case scanRight:
            if (e.index == e.length) return false;
            ++e.index;
            return true;
        case scanDel:
            if (e.index == e.length) return false;
            removeAt(e, e.index);
            if (e.index == e.length && e.index > 0) --e.index;
            redisplayAfterDelete(e);
            return true;
        default:
            return false;
    }
}

// The names that complete the typed one: their common part (in `common`,
// room for the entry's maximum length) and, for the message row, as many
// of them as fit with "  ..." for the rest.
struct Completions {
    char* common;
    int16_t maxLength;
    int16_t count;
    int16_t listed;  // cells of `listing` in use (blanks after them)
    bool more;
    char listing[helpBlankLineBytes];
};

constexpr char moreMatches[] = "  ...";
constexpr int16_t moreCells = sizeof moreMatches - 1;
constexpr int16_t listingCells = helpBlankLineBytes - 1;

void noteCompletion(const char* completion, size_t nameStart, void* context) {
    Completions& c = *static_cast<Completions*>(context);
    int16_t same = 0;
    if (c.count++ == 0) {
        for (; same < c.maxLength && completion[same] != 0; ++same)
            c.common[same] = completion[same];
    } else {
        while (c.common[same] != 0 && c.common[same] == completion[same]) ++same;
    }
    c.common[same] = 0;
    // Two blanks apart: the listing starts blank.
    const char* name = completion + nameStart;
    const int16_t at = static_cast<int16_t>(c.listed ? c.listed + 2 : 0);
    const int16_t length = static_cast<int16_t>(strlen(name));
    if (c.more || at + length + moreCells > listingCells) {
        c.more = true;
        return;
    }
    memcpy(c.listing + at, name, static_cast<size_t>(length));
    c.listed = static_cast<int16_t>(at + length);
}

// Tab: the text becomes the common part of the names that complete it,
// when that is longer; a Tab that adds nothing right after another lists
// the names on the message row. True when the text changed.
bool completeName(Entry& e, bool afterTab) {
    char common[fileNameBufferBytes];
    Completions c;
    c.common = common;
    c.maxLength = e.maxLength < fileNameMaxLength ? e.maxLength : fileNameMaxLength;
    c.count = c.listed = 0;
    c.more = false;
    memcpy(c.listing, helpBlankLine, sizeof c.listing);
    findCompletions(e.text, noteCompletion, &c);
    if (c.count == 0) return false;
    const int16_t length = static_cast<int16_t>(strlen(common));
    if (length > e.length) {
        memcpy(e.text, common, static_cast<size_t>(length) + 1);
        e.length = e.index = length;
        redisplayField(e);
        return true;
    }
    if (!afterTab || c.count < 2) return false;
    if (c.more) memcpy(c.listing + c.listed, moreMatches, moreCells);
    setCursor(helpSecondRow, helpColumn, workPage);
    writeText(c.listing, colourLightGrey, workPage);
    e.matchesShown = true;
    return false;
}

// Handles one ordinary key other than Enter; true when it changed the cursor or text.
bool handleKey(Entry& e, uint8_t key) {
    if (key == keyBackspace) {
        if (e.index == 0) return false;
        removeAt(e, static_cast<int16_t>(e.index - 1));
        --e.index;
        redisplayField(e);
        return true;
    }
    if (key < firstPrintable) return false;
    if (e.index >= e.maxLength || cursorColumn(e) >= screenColumns) return false;
    insertAtCursor(e, static_cast<char>(key));
    redisplayField(e);
    return true;
}

// Trailing blanks are no part of a file name (as DOS has it): a name of
// blanks is the empty name.
void dropTrailingBlanks(char* name) {
    size_t length = strlen(name);
    while (length > 0 && name[length - 1] == ' ') name[--length] = 0;
}

}  // namespace

bool editLine(char* text, int16_t maxLength) {
    return editLine(text, maxLength, maxLength, false);
}

bool editLine(char* text, int16_t maxLength, int16_t fieldCells, bool completesNames) {
    Entry e;
    e.text = text;
    e.maxLength = maxLength;
    e.cells = fieldCells;
    e.first = 0;
    e.completesNames = completesNames;
    e.matchesShown = false;
    getCursor(workPage, &e.row, &e.column);
    e.length = 0;
    while (e.length < maxLength && text[e.length] != 0) ++e.length;
    text[e.length] = 0;
    e.index = 0;

    // Idle passes alternate between the underscore and the cell's character,
    // so the cell blinks at the pace of keyWaiting; a key is never taken while
    // the underscore stands.
    bool underscoreShown = false;
    bool afterTab = false;
    for (;;) {
        if (!keyWaiting()) {
            if (underscoreShown)
                showCellCharacter(e);
            else
                showUnderscore(e);
            underscoreShown = !underscoreShown;
            continue;
        }
        if (underscoreShown) {
            showCellCharacter(e);
            underscoreShown = false;
        }
        const uint8_t key = readKey();
        const uint8_t scan = key == keyExtended ? readKey() : 0;
        // A field on the help area's first row is part of what a close's
        // question covers (and an overwrite question after the entry).
        notePromptField(e.row, e.column, e.cells, e.text + e.first);
        if (key == keyExtended && isCloseScan(scan)) {
            askExitAtClose();
            showHelpAreaAgain();
            redisplayField(e);
            // The names a second Tab listed are listed again (the cursor then
            // stands behind them, as after the Tab).
            if (e.matchesShown)
                completeName(e, true);
            else
                placeCursor(e);
            continue;
        }
        if (key == keyEnter || key == keyEsc) {
            text[e.length] = 0;
            // A list of names goes again; the prompts' callers use the row.
            if (e.matchesShown) {
                setCursor(helpSecondRow, helpColumn, workPage);
                writeText(helpBlankLine, colourLightGrey, workPage);
            }
            return key == keyEnter;
        }
        const bool tab = key == keyTab && e.completesNames;
        bool handled;
        if (tab)
            handled = completeName(e, afterTab);
        else
            handled = key == keyExtended ? handleExtendedKey(e, scan) : handleKey(e, key);
        afterTab = tab;
        if (!handled) continue;
        if (scrollToCursor(e)) redisplayField(e);
        placeCursor(e);
    }
}

char* askSaveName() {
    memset(workspace.saveName, 0, sizeof workspace.saveName);
    showPromptLines(savePrompt, saveFieldColumn);
    if (!editLine(workspace.saveName, fileNameMaxLength, fileNameFieldCells, true)) return nullptr;
    dropTrailingBlanks(workspace.saveName);
    return workspace.saveName;
}

char* askReadName() {
    memset(workspace.readName, 0, sizeof workspace.readName);
    notePrompt(readPrompt);
    setCursor(helpFirstRow, helpColumn, workPage);
    writeText(readPrompt, colourLightGrey, workPage);
    setCursor(helpFirstRow, readFieldColumn, workPage);
    if (!editLine(workspace.readName, fileNameMaxLength, fileNameFieldCells, true)) return nullptr;
    dropTrailingBlanks(workspace.readName);
    return workspace.readName;
}

bool confirmOverwrite(const char* name, SaveTarget* target) {
    char systemName[systemNameBytes(fileNameMaxLength)];
    if (!systemFileName(name, systemName, sizeof systemName)) systemName[0] = 0;
    findSaveTarget(systemName, target);
    // Only a file is asked about; a folder (or a device) at the name is no
    // file to replace, and its creation error comes at once.
    if (!target->exists || target->notAFile) return true;
    return askYesNo(overwriteQuestion, helpSecondRow, false);
}
