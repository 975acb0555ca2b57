// Undo and redo of every change to the font, and the one-glyph clipboard.
//
// The history is one block of memory used as a ring: the steps lie one after
// the other from the oldest on, running past the block's end on at its start
// when they must; the first `doneSteps` are done, the rest were undone and can
// be redone. Each step knows the size of the one before it, so that undo and
// redo reach their step at once, and the oldest steps go when the block is
// full without anything being moved. A step keeps, for each glyph it changed,
// the exclusive-or of the glyph's 16 rows before and after (only its rows
// that differ, with a mask of which), so the same record undoes and redoes
// it; the height before and after; and the font names when they differ. A
// change of one pixel takes a few bytes, a whole new font about 3 KB.
//
// A step is built after the newest step while the change is made: each
// glyph is noted just before it changes and packed once it has, so building
// needs room for one unpacked glyph only. A step is never split: one that
// meets the block's end moves to its start.
#include <stdlib.h>
#include <string.h>

#include "editor/editor.h"
#include "editor/history_testing.h"

namespace {

constexpr size_t nameBytes = fileNameBufferBytes;

enum StepFlags : uint8_t {
    stepWholeFont = 0x01,  // a command on the whole font: the panel and info box are redrawn
    stepNameChanged = 0x02,
};

// A step: this header, the glyph entries (entryBytes in all), then with
// stepNameChanged the name before and the name after, each zero-terminated.
struct StepHeader {
    uint16_t bytes;
    uint16_t entryBytes;
    uint8_t flags;
    int8_t editColumn;  // the glyph editor's cursor (0 to 7, 0 to 15)
    int8_t heightBefore;
    int8_t heightAfter;
    int16_t editChar;        // the glyph editor's glyph when the step was made there, else -1
    uint16_t state;          // the font's state once the step is done
    uint16_t previousBytes;  // the size of the step before, 0 for the oldest
    int8_t editRow;
    uint8_t unused;
};
static_assert(sizeof(StepHeader) == 16, "a step header as small as it was");
// A glyph entry: the character, a 16-bit mask of the rows that differ (bit
// r for row r, low byte first), then one byte for each of those rows.
constexpr size_t entryHeadBytes = 3;
constexpr size_t unpackedEntryBytes = entryHeadBytes + glyphStoreRows;
static_assert(sizeof(StepHeader) + glyphCount * unpackedEntryBytes + 2 * nameBytes + 1 <= 0xFFFF,
              "a step's size fits its 16-bit field");

// The block: as large as can be had (on DOS what the segment leaves), up to
// 1 MB. Sizes are tried halving down to 32 KB, then in small steps, so that
// on DOS at most a few bytes of what is left go unused.
constexpr size_t largestHistoryBytes = 1024UL * 1024UL;
constexpr size_t smallestHistoryBytes = 2048;
constexpr size_t historyHalvingBytes = 32UL * 1024UL;
constexpr size_t historyTryStep = 16;

uint8_t* history = nullptr;
size_t historyBytes = 0;
// The steps lie from oldestAt up to allEnd; while they run past the block's
// end, those before the end stop at wrapAt and the rest go on from 0 (wrapAt
// is 0 otherwise).
size_t oldestAt = 0;
size_t wrapAt = 0;
size_t allEnd = 0;      // just after the newest step, done or undone
size_t lastDoneAt = 0;  // where the last done step starts (with doneSteps > 0)
size_t doneEnd = 0;     // just after it
uint16_t doneSteps = 0;
uint16_t allSteps = 0;

// The step being built starts at buildAt; its noted glyph, not yet packed,
// waits at the end of its entries.
bool building = false;
size_t buildAt = 0;
size_t buildBytes = 0;  // what the step being built takes so far
bool notePending = false;
char shownName[nameBytes];
char nameBefore[nameBytes];

uint8_t clipboard[glyphStoreRows];
bool clipboardFull = false;

// Each state the font has been in has a number: a new one with each change,
// the one of the step before with an undo. The font counts as changed while
// its state is not the one last loaded or saved.
uint16_t nextState = 1;
uint16_t currentState = 0;
uint16_t stateBeforeOldest = 0;  // the state before the oldest step kept
uint16_t cleanState = 0;

uint16_t newState() {
    if (nextState == 0) ++nextState;
    return nextState++;
}

StepHeader* headerAt(size_t at) {
    return reinterpret_cast<StepHeader*>(history + at);
}
uint8_t* entriesOf(StepHeader* step) {
    return reinterpret_cast<uint8_t*>(step + 1);
}
char* namesOf(StepHeader* step) {
    return reinterpret_cast<char*>(entriesOf(step) + step->entryBytes);
}

void copyName(char* to, const char* from) {
    size_t length = strlen(from);
    if (length > nameBytes - 1) length = nameBytes - 1;
    memcpy(to, from, length);
    to[length] = 0;
}

void forgetAll() {
    oldestAt = wrapAt = allEnd = lastDoneAt = doneEnd = 0;
    doneSteps = allSteps = 0;
    stateBeforeOldest = currentState;
}

// The step after the one at `at`, and the one before it.
size_t stepAfter(size_t at) {
    const size_t next = at + headerAt(at)->bytes;
    return wrapAt != 0 && next == wrapAt ? 0 : next;
}
size_t stepBefore(size_t at) {
    const size_t previous = headerAt(at)->previousBytes;
    return at == 0 && wrapAt != 0 ? wrapAt - previous : at - previous;
}

// The step being built moves to `to` (it is never split over the block's end).
void moveBuild(size_t to) {
    if (to != buildAt) memmove(history + to, history + buildAt, buildBytes);
    buildAt = to;
}

// The oldest step goes, when it is a done one.
bool dropOldest() {
    if (doneSteps == 0) return false;
    stateBeforeOldest = headerAt(oldestAt)->state;
    const size_t next = oldestAt + headerAt(oldestAt)->bytes;
    --doneSteps;
    --allSteps;
    if (allSteps == 0) {
        oldestAt = allEnd = doneEnd = 0;
        wrapAt = 0;
        return true;
    }
    if (wrapAt != 0 && next == wrapAt) {
        oldestAt = 0;
        wrapAt = 0;
    } else {
        oldestAt = next;
    }
    if (doneSteps == 0) doneEnd = oldestAt;
    return true;
}

// Frees room for `bytes` more at the end of the step being built: the
// oldest done steps go first, then the undone ones. False when even that is
// not enough; the history is then dropped whole, as no older step could be
// undone past a change it does not hold.
bool makeRoom(size_t bytes) {
    for (;;) {
        const size_t need = buildBytes + bytes;
        if (allSteps == 0) {
            forgetAll();
            moveBuild(0);
            if (need <= historyBytes) return true;
            break;
        }
        if (wrapAt != 0) {
            // Built between the newest step (or the block's start) and the oldest.
            if (oldestAt - buildAt >= need) return true;
        } else {
            if (historyBytes - buildAt >= need) return true;
            // Past the block's end: on at its start, before the oldest step.
            if (buildAt != 0 && oldestAt >= need) {
                wrapAt = buildAt;
                moveBuild(0);
                return true;
            }
        }
        if (dropOldest()) continue;
        // Only undone steps are left: they go, as the new change would drop them.
        allSteps = 0;
    }
    building = false;
    forgetAll();
    return false;
}

// Packs the noted glyph: its rows' exclusive-or with what they are now.
void packPendingGlyph() {
    if (!notePending) return;
    notePending = false;
    buildBytes -= unpackedEntryBytes;
    StepHeader* step = headerAt(buildAt);
    uint8_t* entry = entriesOf(step) + step->entryBytes;
    const uint8_t character = entry[0];
    uint8_t changed[glyphStoreRows];
    uint16_t mask = 0;
    int count = 0;
    for (int r = 0; r < glyphStoreRows; ++r) {
        const uint8_t difference = entry[entryHeadBytes + r] ^ *glyphRow(character, r);
        if (difference) {
            mask = static_cast<uint16_t>(mask | (1u << r));
            changed[count++] = difference;
        }
    }
    if (mask == 0) return;  // the glyph came out as it was
    entry[1] = static_cast<uint8_t>(mask);
    entry[2] = static_cast<uint8_t>(mask >> 8);
    memcpy(entry + entryHeadBytes, changed, static_cast<size_t>(count));
    step->entryBytes = static_cast<uint16_t>(step->entryBytes + entryHeadBytes + count);
    buildBytes += entryHeadBytes + static_cast<size_t>(count);
}

// Exclusive-ors each entry's rows into the store: undoes a done step, redoes an undone one.
template <typename Visit>
void forEachEntry(StepHeader* step, Visit visit) {
    const uint8_t* entry = entriesOf(step);
    const uint8_t* end = entry + step->entryBytes;
    while (entry < end) {
        const uint16_t mask = static_cast<uint16_t>(entry[1] | entry[2] << 8);
        const uint8_t* rows = entry + entryHeadBytes;
        for (int r = 0; r < glyphStoreRows; ++r)
            if (mask & (1u << r)) visit(entry[0], r, *rows++);
        visit(entry[0], -1, 0);
        entry = rows;
    }
}

void applyGlyphs(StepHeader* step) {
    forEachEntry(step, [](uint8_t character, int row, uint8_t difference) {
        if (row >= 0) *glyphRow(character, row) ^= difference;
    });
}

// Redraws what shows the step's change: a whole-font step as the commands
// do it, a glyph step at real size, in the tile preview and in the glyph
// editor's grid.
void showStep(StepHeader* step, bool undone, EditPlace* place) {
    if (step->flags & stepWholeFont) {
        FontChange change = {everyGlyph, 0, place ? gridWhole : gridOutlinesBack, 0, {}};
        change.gridHeightWas = undone ? step->heightAfter : step->heightBefore;
        if (change.gridHeightWas != workspace.charHeight) {
            change.shows = showsHeight;
            // In the browser an undo brings back rows the grid showed with
            // their pixels; a redo shows them as the command did.
            if (undone && !place) change.grid = gridPixelsBack;
        }
        if (step->flags & stepNameChanged) change.shows |= showsName;
        if (place && place->row >= workspace.charHeight) place->row = workspace.charHeight - 1;
        showFontChange(change);
        return;
    }
    struct Shown {
        StepHeader* step;
        EditPlace* place;
    } shown = {step, place};
    forEachEntry(step, [&shown](uint8_t character, int row, uint8_t) {
        if (row >= 0) return;
        FontChange change = {character, 0, gridOutlinesBack, 0, {}};
        if (shown.place && character == workspace.selectedChar) {
            change.grid = gridWhole;
            if (shown.step->editChar == workspace.selectedChar) {
                shown.place->column = shown.step->editColumn;
                shown.place->row = shown.step->editRow;
            }
        }
        showFontChange(change);
    });
}

}  // namespace

void startHistoryOfSize(size_t bytes) {
    endHistory();
    startHistory();
    if (bytes < historyBytes) historyBytes = bytes;
}

void startHistory() {
    currentState = cleanState = 0;
    forgetAll();
    building = false;
    notePending = false;
    clipboardFull = false;
    copyName(shownName, "");
    for (size_t bytes = largestHistoryBytes; bytes >= smallestHistoryBytes;
         bytes = bytes > historyHalvingBytes ? bytes / 2 : bytes - historyTryStep) {
        history = static_cast<uint8_t*>(malloc(bytes));
        if (history) {
            historyBytes = bytes;
            return;
        }
    }
    historyBytes = 0;
}

void endHistory() {
    free(history);
    history = nullptr;
    historyBytes = 0;
    forgetAll();
}

void noteShownFontName(const char* name) {
    copyName(shownName, name);
}

const char* shownFontName() {
    return shownName;
}

void beginStep(bool wholeFont) {
    building = false;
    notePending = false;
    if (!history) return;
    building = true;
    buildAt = allSteps == 0 ? 0 : allEnd;
    buildBytes = 0;
    if (!makeRoom(sizeof(StepHeader))) return;
    StepHeader* step = headerAt(buildAt);
    memset(step, 0, sizeof *step);
    step->flags = wholeFont ? stepWholeFont : 0;
    step->heightBefore = static_cast<int8_t>(workspace.charHeight);
    step->editChar = -1;
    buildBytes = sizeof(StepHeader);
    copyName(nameBefore, shownName);
}

void noteGlyph(int16_t character) {
    if (!building) return;
    packPendingGlyph();
    if (!makeRoom(unpackedEntryBytes)) return;
    StepHeader* step = headerAt(buildAt);
    uint8_t* entry = entriesOf(step) + step->entryBytes;
    entry[0] = static_cast<uint8_t>(character);
    memcpy(entry + entryHeadBytes, glyphRow(character, 0), glyphStoreRows);
    notePending = true;
    buildBytes += unpackedEntryBytes;
}

void endStep(const EditPlace* place) {
    if (!building) {
        // No history to tell: the command is taken as a change.
        currentState = newState();
        return;
    }
    packPendingGlyph();
    const bool nameChanged = strcmp(nameBefore, shownName) != 0;
    const size_t namesLength = nameChanged ? strlen(nameBefore) + strlen(shownName) + 2 : 0;
    // Room for the names and an even size, so the next step's header is aligned.
    if (!makeRoom(namesLength + 1)) {
        currentState = newState();
        return;
    }
    building = false;
    StepHeader* step = headerAt(buildAt);
    step->heightAfter = static_cast<int8_t>(workspace.charHeight);
    if (place) {
        step->editChar = workspace.selectedChar;
        step->editColumn = static_cast<int8_t>(place->column);
        step->editRow = static_cast<int8_t>(place->row);
    }
    if (step->entryBytes == 0 && step->heightBefore == step->heightAfter && !nameChanged) {
        // Nothing changed: no step, and what could be redone stays. A move
        // to the block's start for it is taken back.
        if (wrapAt != 0 && wrapAt == allEnd) wrapAt = 0;
        return;
    }
    if (nameChanged) {
        step->flags |= stepNameChanged;
        char* names = namesOf(step);
        const size_t beforeBytes = strlen(nameBefore) + 1;
        memcpy(names, nameBefore, beforeBytes);
        memcpy(names + beforeBytes, shownName, strlen(shownName) + 1);
    }
    const size_t bytes = sizeof(StepHeader) + step->entryBytes + namesLength;
    step->bytes = static_cast<uint16_t>((bytes + 1) & ~static_cast<size_t>(1));
    const size_t stepBytes = step->bytes;
    buildBytes = stepBytes;
    // A new change drops the steps that could have been redone: it follows
    // the last done step, or is the only step.
    if (doneSteps == 0) {
        allSteps = 0;
        forgetAll();
        moveBuild(0);
    } else if (allSteps != doneSteps) {
        allSteps = doneSteps;
        // Whether the done steps run on from the block's start.
        const bool doneWrap = lastDoneAt < oldestAt;
        if (doneWrap) {
            moveBuild(doneEnd);
        } else {
            wrapAt = 0;
            if (historyBytes - doneEnd >= stepBytes) {
                moveBuild(doneEnd);
            } else {
                wrapAt = doneEnd;
                moveBuild(0);
            }
        }
    }
    step = headerAt(buildAt);
    currentState = step->state = newState();
    step->previousBytes = doneSteps ? headerAt(lastDoneAt)->bytes : 0;
    lastDoneAt = buildAt;
    doneEnd = allEnd = buildAt + stepBytes;
    allSteps = ++doneSteps;
}

bool undoStep(EditPlace* place) {
    if (doneSteps == 0) return false;
    StepHeader* step = headerAt(lastDoneAt);
    applyGlyphs(step);
    workspace.charHeight = step->heightBefore;
    if (step->flags & stepNameChanged) copyName(shownName, namesOf(step));
    --doneSteps;
    if (doneSteps > 0) {
        lastDoneAt = stepBefore(lastDoneAt);
        doneEnd = lastDoneAt + headerAt(lastDoneAt)->bytes;
        currentState = headerAt(lastDoneAt)->state;
    } else {
        doneEnd = oldestAt;
        currentState = stateBeforeOldest;
    }
    showStep(step, true, place);
    return true;
}

bool redoStep(EditPlace* place) {
    if (doneSteps == allSteps) return false;
    const size_t at = doneSteps > 0 ? stepAfter(lastDoneAt) : oldestAt;
    StepHeader* step = headerAt(at);
    applyGlyphs(step);
    workspace.charHeight = step->heightAfter;
    if (step->flags & stepNameChanged) {
        const char* names = namesOf(step);
        copyName(shownName, names + strlen(names) + 1);
    }
    ++doneSteps;
    lastDoneAt = at;
    doneEnd = at + step->bytes;
    currentState = step->state;
    showStep(step, false, place);
    return true;
}

void copyGlyph() {
    memcpy(clipboard, glyphRow(workspace.selectedChar, 0), glyphStoreRows);
    clipboardFull = true;
}

bool pasteGlyph(const EditPlace* place) {
    if (!clipboardFull) return false;
    beginStep(false);
    noteGlyph(workspace.selectedChar);
    memcpy(glyphRow(workspace.selectedChar, 0), clipboard, glyphStoreRows);
    endStep(place);
    showFontChange({workspace.selectedChar, 0, place ? gridWhole : gridOutlinesBack, 0, {}});
    return true;
}

uint16_t historySteps() {
    return doneSteps;
}

void markFontUnchanged() {
    cleanState = currentState;
}

bool fontChanged() {
    return currentState != cleanState;
}

uint16_t fontState() {
    return currentState;
}
