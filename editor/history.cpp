// Undo and redo of every change to the font.
//
// The history is one block of memory used as a ring: the steps lie one after
// the other from the oldest on, running past the block's end on at its start
// when they must; the first `doneSteps` are done, the rest were undone and can
// be redone. Each step knows the size of the one before it, so that undo and
// redo reach their step at once, and the oldest steps go when the block is
// full without anything being moved. A step keeps, for each glyph it changed,
// the exclusive-or of the glyph's rows before and after (only its rows that
// differ, with a mask of which), so the same record undoes and redoes it;
// the height before and after; the font's details (its glyph count, its
// characters and its file's facts) before and after when they changed; and
// the font names when they differ. A change of one pixel takes a few bytes,
// a whole new font of 256 glyphs about 4 KB.
//
// A step is built after the newest step while the change is made: each
// glyph is noted just before it changes and packed once it has, so building
// needs room for one unpacked glyph only. A step is never split: one that
// meets the block's end moves to its start.
//
// The block is far memory (platform/far_memory.h): on DOS beyond the
// program's segment. The ring is reached only by copying: a step's header
// is read when it is needed, the step being built keeps its header and its
// unpacked glyph here until they are written, and entries are read a piece
// at a time.
#include "editor/history.h"

#include <stdlib.h>
#include <string.h>

#include "editor/edit_place.h"
#include "editor/font_view.h"
#include "editor/history_testing.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/far_memory.h"
#include "platform_limits.h"

namespace {

constexpr size_t nameBytes = fileNameBufferBytes;

enum StepFlags : uint8_t {
    stepWholeFont = 0x01,  // a command on the whole font: the panel and info box are redrawn
    stepNameChanged = 0x02,
    stepTallRows = 0x04,    // its entries' masks are 32 bits
    stepGlyphNoted = 0x08,  // while it is built: a glyph has been noted
};

// A step: this header, the details before (detailsBeforeBytes), the glyph
// entries (entryBytes in all), the details after, then with stepNameChanged
// the name before and the name after, each zero-terminated.
struct StepHeader {
    uint32_t bytes;
    uint32_t previousBytes;  // the size of the step before, 0 for the oldest
    uint32_t entryBytes;
    uint32_t detailsBeforeBytes;  // 0 when the details did not change
    uint32_t detailsAfterBytes;
    int32_t editGlyph;  // the glyph editor's glyph when the step was made there, else -1
    uint16_t state;     // the font's state once the step is done
    uint8_t flags;
    int8_t editColumn;  // the glyph editor's cursor (0 to 7, 0 to 31)
    int8_t editRow;
    int8_t heightBefore;
    int8_t heightAfter;
    uint8_t unused;
};
static_assert(sizeof(StepHeader) == 32, "a step header keeps its steps 4-byte aligned");
constexpr size_t stepAlignment = 4;
// A glyph entry: the glyph's number, a mask of the rows that differ (bit r
// for row r; 16 bits, or 32 in a step of a font held at 32 rows,
// stepTallRows), then one byte for each of those rows. The number is one
// byte, how far it lies past the entry's before plus one (the glyphs of a
// whole-font step follow each other), or glyphNumberFollows and the number
// in 16 bits, low byte first. A glyph noted and not yet packed waits with
// its number in 16 bits and all its rows.
constexpr uint8_t glyphNumberFollows = 0xFF;
constexpr size_t glyphNumberBytes = 2;
constexpr size_t mostEntryHeadBytes = 1 + glyphNumberBytes + 4;
constexpr size_t unpackedEntryBytes = mostEntryHeadBytes + mostGlyphRows;
static_assert(mostFontGlyphs - 1 <= 0xFFFF, "a glyph's number fits 16 bits");

// The block: as large as can be had, up to 1 MB, and never less than five
// whole-font steps of 512 glyphs of 32 rows whose glyph count and
// characters change (a table of two characters a glyph and 1 KB of the
// file's details, before and after).
constexpr size_t largestHistoryBytes = 1024UL * 1024UL;
constexpr size_t wholeFontStepBytes =
    sizeof(StepHeader) + 512 * (1 + 4 + mostGlyphRows) + 2 * (16 + 512 * 3 * 4 + 1024);
constexpr size_t smallestHistoryBytes = 5 * wholeFontStepBytes;
constexpr size_t historyTryStep = 4096;
// Left to the clipboard's glyphs and the font Ctrl+F4 reads (each up to 512
// glyphs of 32 rows, with their characters), and to the platform's program
// for console fonts where it has one, where that still leaves the history
// its least.
constexpr size_t besideHistoryBytes = 3 * 512 * mostGlyphRows + companionBytes;

FarBlock history = 0;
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

// The step being built starts at buildAt; its header is `built` until the
// step is done, and its noted glyph, not yet packed, waits in `pending`
// (the room for it kept at the end of its entries).
bool building = false;
size_t buildAt = 0;
size_t buildBytes = 0;  // what the step being built takes so far
StepHeader built;
bool notePending = false;
uint8_t pending[unpackedEntryBytes];
int32_t builtLastGlyph = -1;  // the glyph of the last entry packed
char nameBefore[nameBytes];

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

// A step's header, and where its parts lie in the block, for the step at `at`.
StepHeader headerAt(size_t at) {
    StepHeader step;
    farRead(history, static_cast<uint32_t>(at), &step, sizeof step);
    return step;
}
void writeHeader(size_t at, const StepHeader& step) {
    farWrite(history, static_cast<uint32_t>(at), &step, sizeof step);
}
uint32_t detailsBeforeAt(size_t at) {
    return static_cast<uint32_t>(at + sizeof(StepHeader));
}
uint32_t entriesAt(size_t at, const StepHeader& step) {
    return detailsBeforeAt(at) + step.detailsBeforeBytes;
}
uint32_t detailsAfterAt(size_t at, const StepHeader& step) {
    return entriesAt(at, step) + step.entryBytes;
}
uint32_t namesAt(size_t at, const StepHeader& step) {
    return detailsAfterAt(at, step) + step.detailsAfterBytes;
}
size_t maskBytesOf(const StepHeader& step) {
    return step.flags & stepTallRows ? 4 : 2;
}

// The font's details (`bytes` of them) into the block at `at`, a part at a
// time.
void putDetailsAt(uint32_t at, uint32_t bytes) {
    uint8_t part[64];
    for (uint32_t done = 0; done < bytes;) {
        const uint32_t n = bytes - done < sizeof part ? bytes - done : sizeof part;
        writeFontDetailsPart(workspace.glyphStore, done, part, n);
        farWrite(history, at + done, part, n);
        done += n;
    }
}

// Whether `bytes` at `at` in the block are the font's details.
bool detailsSameAt(uint32_t at, uint32_t bytes) {
    uint8_t part[64], now[64];
    for (uint32_t done = 0; done < bytes;) {
        const uint32_t n = bytes - done < sizeof part ? bytes - done : sizeof part;
        farRead(history, at + done, part, n);
        writeFontDetailsPart(workspace.glyphStore, done, now, n);
        if (memcmp(part, now, n) != 0) return false;
        done += n;
    }
    return true;
}

void forgetAll() {
    oldestAt = wrapAt = allEnd = lastDoneAt = doneEnd = 0;
    doneSteps = allSteps = 0;
    stateBeforeOldest = currentState;
}

// The step after the one at `at`, and the one before it.
size_t stepAfter(size_t at) {
    const size_t next = at + headerAt(at).bytes;
    return wrapAt != 0 && next == wrapAt ? 0 : next;
}
size_t stepBefore(size_t at) {
    const size_t previous = headerAt(at).previousBytes;
    return at == 0 && wrapAt != 0 ? wrapAt - previous : at - previous;
}

// The step being built moves to `to` (it is never split over the block's end).
void moveBuild(size_t to) {
    if (to != buildAt)
        farMove(history, static_cast<uint32_t>(to), static_cast<uint32_t>(buildAt),
                static_cast<uint32_t>(buildBytes));
    buildAt = to;
}

// The oldest step goes, when it is a done one.
bool dropOldest() {
    if (doneSteps == 0) return false;
    const StepHeader oldest = headerAt(oldestAt);
    stateBeforeOldest = oldest.state;
    const size_t next = oldestAt + oldest.bytes;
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
    uint8_t* entry = pending;
    const int32_t glyph = entry[0] | entry[1] << 8;
    const size_t maskBytes = maskBytesOf(built);
    const int rows = static_cast<int>(maskBytes * 8);
    const int32_t gap = glyph - builtLastGlyph - 1;
    uint8_t changed[mostGlyphRows];
    uint32_t mask = 0;
    int count = 0;
    const uint8_t* now = glyphRowToRead(glyph, 0);
    for (int r = 0; r < rows; ++r) {
        const uint8_t difference = entry[mostEntryHeadBytes + r] ^ now[r];
        if (difference) {
            mask |= 1ul << r;
            changed[count++] = difference;
        }
    }
    if (mask == 0) return;  // the glyph came out as it was
    size_t head = 0;
    if (gap >= 0 && gap < glyphNumberFollows) {
        entry[head++] = static_cast<uint8_t>(gap);
    } else {
        entry[head++] = glyphNumberFollows;
        entry[head++] = static_cast<uint8_t>(glyph);
        entry[head++] = static_cast<uint8_t>(glyph >> 8);
    }
    builtLastGlyph = glyph;
    for (size_t b = 0; b < maskBytes; ++b) entry[head++] = static_cast<uint8_t>(mask >> (8 * b));
    memcpy(entry + head, changed, static_cast<size_t>(count));
    farWrite(history, entriesAt(buildAt, built) + built.entryBytes, entry,
             static_cast<uint32_t>(head + count));
    built.entryBytes += static_cast<uint32_t>(head + count);
    buildBytes += head + static_cast<size_t>(count);
}

// A step's entries read from the block a piece at a time.
struct EntryReader {
    uint32_t at;
    uint32_t end;
    uint16_t held = 0;
    uint16_t next = 0;
    uint8_t part[256];

    uint8_t byte() {
        if (next == held) {
            const uint32_t left = end - at;
            held = static_cast<uint16_t>(left < sizeof part ? left : sizeof part);
            farRead(history, at, part, held);
            at += held;
            next = 0;
        }
        return part[next++];
    }
    bool done() const { return next == held && at == end; }
};

// Visits each entry's changed rows (row -1 ends a glyph): exclusive-ored
// into the store, they undo a done step and redo an undone one.
template <typename Visit>
void forEachEntry(size_t stepAt, const StepHeader& step, Visit visit) {
    EntryReader entries;
    entries.at = entriesAt(stepAt, step);
    entries.end = entries.at + step.entryBytes;
    const size_t maskBytes = maskBytesOf(step);
    int32_t glyph = -1;
    while (!entries.done()) {
        const uint8_t first = entries.byte();
        if (first == glyphNumberFollows) {
            glyph = entries.byte();
            glyph |= entries.byte() << 8;
        } else {
            glyph += 1 + first;
        }
        uint32_t mask = 0;
        for (size_t b = 0; b < maskBytes; ++b)
            mask |= static_cast<uint32_t>(entries.byte()) << (8 * b);
        for (int r = 0; mask != 0; ++r, mask >>= 1)
            if (mask & 1) visit(glyph, r, entries.byte());
        visit(glyph, -1, 0);
    }
}

void applyGlyphs(size_t at, const StepHeader& step) {
    forEachEntry(at, step, [](int32_t glyph, int row, uint8_t difference) {
        if (row >= 0) *glyphRow(glyph, row) ^= difference;
    });
}

// The details of a step, before or after, back in the store; the bank shown
// stays within the font.
void applyDetails(size_t at, const StepHeader& step, bool before) {
    if (step.detailsBeforeBytes == 0) return;
    const uint32_t from = before ? detailsBeforeAt(at) : detailsAfterAt(at, step);
    const uint32_t bytes = before ? step.detailsBeforeBytes : step.detailsAfterBytes;
    uint32_t base = from;
    readFontDetailsFrom(
        workspace.glyphStore, bytes,
        [](void* context, uint32_t offset, uint8_t* to, uint32_t n) {
            farRead(history, *static_cast<uint32_t*>(context) + offset, to, n);
        },
        &base);
    keepBankInFont();
}

// Redraws what shows the step's change: a whole-font step as the commands
// do it, a glyph step at real size, in the tile preview and in the glyph
// editor's grid.
void showStep(size_t at, const StepHeader* step, bool undone, EditPlace* place) {
    if (step->flags & stepWholeFont) {
        FontChange change = {everyGlyph, 0, place ? gridWhole : gridOutlinesBack, 0, {}};
        change.gridHeightWas = undone ? step->heightAfter : step->heightBefore;
        if (change.gridHeightWas != workspace.charHeight) {
            change.shows = showsHeight;
            // In the browser an undo brings back rows the grid showed with
            // their pixels; a redo shows them as the command did.
            if (undone && !place) change.grid = gridPixelsBack;
        }
        if (step->flags & stepNameChanged || step->detailsBeforeBytes) change.shows |= showsName;
        if (place && place->row >= workspace.charHeight) place->row = workspace.charHeight - 1;
        showFontChange(change);
        return;
    }
    struct Shown {
        const StepHeader* step;
        EditPlace* place;
    } shown = {step, place};
    forEachEntry(at, *step, [&shown](int32_t glyph, int row, uint8_t) {
        if (row >= 0) return;
        FontChange change = {glyph, 0, gridOutlinesBack, 0, {}};
        if (shown.place && glyph == selectedGlyph()) {
            change.grid = gridWhole;
            if (shown.step->editGlyph == selectedGlyph()) {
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

bool startHistory() {
    currentState = cleanState = 0;
    forgetAll();
    building = false;
    notePending = false;
    noteShownFontName("");
    uint32_t available = farBytesAvailable();
    if (available >= smallestHistoryBytes + besideHistoryBytes) available -= besideHistoryBytes;
    size_t bytes = available < largestHistoryBytes ? available : largestHistoryBytes;
    for (; bytes >= smallestHistoryBytes; bytes -= historyTryStep) {
        history = farAllocate(static_cast<uint32_t>(bytes));
        if (history) {
            historyBytes = bytes;
            return true;
        }
    }
    historyBytes = 0;
    return false;
}

void endHistory() {
    farFree(history);
    history = 0;
    historyBytes = 0;
    forgetAll();
}

void beginStep(bool wholeFont) {
    building = false;
    notePending = false;
    if (history == 0) return;
    building = true;
    buildAt = allSteps == 0 ? 0 : allEnd;
    buildBytes = 0;
    if (!makeRoom(sizeof(StepHeader))) return;
    memset(&built, 0, sizeof built);
    built.flags = wholeFont ? stepWholeFont : 0;
    built.heightBefore = static_cast<int8_t>(workspace.charHeight);
    built.editGlyph = -1;
    builtLastGlyph = -1;
    buildBytes = sizeof(StepHeader);
    copyFontName(nameBefore, shownFontName());
}

void noteFontDetails() {
    if (!building || built.detailsBeforeBytes) return;
    packPendingGlyph();
    const uint32_t bytes = fontDetailsBytes(workspace.glyphStore);
    if (!makeRoom(bytes)) return;
    // The details go before the glyph entries noted so far.
    const uint32_t at = detailsBeforeAt(buildAt);
    farMove(history, at + bytes, at, built.entryBytes);
    putDetailsAt(at, bytes);
    built.detailsBeforeBytes = bytes;
    buildBytes += bytes;
}

void noteGlyph(int32_t glyph) {
    GlyphStore* store = workspace.glyphStore;
    if (glyph < 0 || glyph >= store->glyphCapacity) return;
    // A glyph past the font's last makes the font that long.
    if (glyph >= store->glyphCount) {
        noteFontDetails();
        store->glyphCount = glyph + 1;
    }
    if (!building) return;
    packPendingGlyph();
    if (!makeRoom(unpackedEntryBytes)) return;
    // The mask's width is the store's when the first glyph is noted: a load
    // that makes the store taller does so before it notes any glyph.
    if (!(built.flags & stepGlyphNoted)) {
        built.flags |= stepGlyphNoted;
        if (store->rowStride > glyphStoreRows) built.flags |= stepTallRows;
    }
    uint8_t* entry = pending;
    entry[0] = static_cast<uint8_t>(glyph);
    entry[1] = static_cast<uint8_t>(glyph >> 8);
    memcpy(entry + mostEntryHeadBytes, glyphRowToRead(glyph, 0), maskBytesOf(built) * 8);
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
    const bool nameChanged = strcmp(nameBefore, shownFontName()) != 0;
    const size_t namesLength = nameChanged ? strlen(nameBefore) + strlen(shownFontName()) + 2 : 0;
    StepHeader& step = built;
    const uint32_t detailsAfter =
        step.detailsBeforeBytes ? fontDetailsBytes(workspace.glyphStore) : 0;
    // Room for the details, the names and an aligned size for the next step's header.
    if (!makeRoom(detailsAfter + namesLength + stepAlignment)) {
        currentState = newState();
        return;
    }
    building = false;
    if (detailsAfter) {
        if (detailsAfter == step.detailsBeforeBytes &&
            detailsSameAt(detailsBeforeAt(buildAt), detailsAfter)) {
            // The details came out as they were: only the glyphs are kept.
            farMove(history, detailsBeforeAt(buildAt), entriesAt(buildAt, step), step.entryBytes);
            step.detailsBeforeBytes = 0;
        } else {
            putDetailsAt(detailsAfterAt(buildAt, step), detailsAfter);
            step.detailsAfterBytes = detailsAfter;
        }
    }
    step.flags = static_cast<uint8_t>(step.flags & ~stepGlyphNoted);
    step.heightAfter = static_cast<int8_t>(workspace.charHeight);
    if (place) {
        step.editGlyph = selectedGlyph();
        step.editColumn = static_cast<int8_t>(place->column);
        step.editRow = static_cast<int8_t>(place->row);
    }
    if (step.entryBytes == 0 && step.detailsBeforeBytes == 0 &&
        step.heightBefore == step.heightAfter && !nameChanged) {
        // Nothing changed: no step, and what could be redone stays. A move
        // to the block's start for it is taken back.
        if (wrapAt != 0 && wrapAt == allEnd) wrapAt = 0;
        return;
    }
    if (nameChanged) {
        step.flags |= stepNameChanged;
        const uint32_t names = namesAt(buildAt, step);
        const size_t beforeBytes = strlen(nameBefore) + 1;
        farWrite(history, names, nameBefore, static_cast<uint32_t>(beforeBytes));
        farWrite(history, static_cast<uint32_t>(names + beforeBytes), shownFontName(),
                 static_cast<uint32_t>(strlen(shownFontName()) + 1));
    }
    const size_t bytes = sizeof(StepHeader) + step.detailsBeforeBytes + step.entryBytes +
                         step.detailsAfterBytes + namesLength;
    step.bytes = static_cast<uint32_t>((bytes + stepAlignment - 1) & ~(stepAlignment - 1));
    const size_t stepBytes = step.bytes;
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
    currentState = step.state = newState();
    step.previousBytes = doneSteps ? headerAt(lastDoneAt).bytes : 0;
    writeHeader(buildAt, step);
    lastDoneAt = buildAt;
    doneEnd = allEnd = buildAt + stepBytes;
    allSteps = ++doneSteps;
}

namespace {

// The name a step shows before it (or after it) as the one shown.
void takeStepName(size_t at, const StepHeader& step, bool after) {
    char names[2 * nameBytes];
    const uint32_t namesBytes =
        static_cast<uint32_t>(step.bytes - (namesAt(at, step) - static_cast<uint32_t>(at)));
    const uint32_t bytes = namesBytes < sizeof names ? namesBytes : sizeof names;
    farRead(history, namesAt(at, step), names, bytes);
    names[sizeof names - 1] = 0;
    noteShownFontName(after ? names + strlen(names) + 1 : names);
}

}  // namespace

bool undoStep(EditPlace* place) {
    if (doneSteps == 0) return false;
    const size_t at = lastDoneAt;
    const StepHeader step = headerAt(at);
    applyGlyphs(at, step);
    applyDetails(at, step, true);
    workspace.charHeight = step.heightBefore;
    if (step.flags & stepNameChanged) takeStepName(at, step, false);
    --doneSteps;
    if (doneSteps > 0) {
        lastDoneAt = stepBefore(lastDoneAt);
        const StepHeader before = headerAt(lastDoneAt);
        doneEnd = lastDoneAt + before.bytes;
        currentState = before.state;
    } else {
        doneEnd = oldestAt;
        currentState = stateBeforeOldest;
    }
    showStep(at, &step, true, place);
    return true;
}

bool redoStep(EditPlace* place) {
    if (doneSteps == allSteps) return false;
    const size_t at = doneSteps > 0 ? stepAfter(lastDoneAt) : oldestAt;
    const StepHeader step = headerAt(at);
    applyGlyphs(at, step);
    applyDetails(at, step, false);
    workspace.charHeight = step.heightAfter;
    if (step.flags & stepNameChanged) takeStepName(at, step, true);
    ++doneSteps;
    lastDoneAt = at;
    doneEnd = at + step.bytes;
    currentState = step.state;
    showStep(at, &step, false, place);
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
