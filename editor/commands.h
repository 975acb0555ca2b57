// The one command type of the browser's and the glyph editor's key tables,
// and the one key loop that runs either table.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "editor/editor.h"
#include "editor/key_table.h"
#include "platform/dos.h"

enum CommandFlags : uint8_t {
    extendedKey = 0x01,     // `code` is the scan code that follows a 0
    wholeFontStep = 0x02,   // one step of the history, on the whole font
    onGlyphs = 0x04,        // one step on the glyph edited (the glyph editor) or on every glyph
                            // of the range (the browser; nothing without a range)
    byTransform = 0x08,     // with onGlyphs: the change is `transform` of each glyph's rows
    marksUnchanged = 0x10,  // a true from `run`: the font is the one to compare changes with
    vgaOnly = 0x20,         // does nothing on an EGA, where its legend is grey
    leavesMode = 0x40,      // the loop gives the key back
};

// A key (a letter in upper case; either case is typed) and what it does:
// `run`, given the glyph editor's cursor (null in the browser), or with
// onGlyphs and byTransform `transform` of the glyphs' rows, which `grid`
// (GridRedraw) says how the edit grid shows, `help` what it does on the key
// help page.
struct Command {
    LegendText legend;
    uint8_t code;
    uint8_t flags;
    uint8_t grid;
    union {
        GlyphTransform transform;
        bool (*run)(EditPlace* place);
    };
    // The key help page's line for it: the keys, a tab and what they do
    // (null: the line of an entry before it says it).
    const char* help;
};

// What tells the browser from the glyph editor in the key loop: its table,
// what each pass draws before a key is waited for (the selection box or the
// edit cursor), what a mouse change does (true to leave, the key to give
// back in `leave`, 0 for none), what comes before a key is acted on and
// what draws its legend in the help area.
struct CommandMode {
    const Command* commands;
    size_t count;
    void (*eachPass)(EditPlace* place);
    bool (*mouse)(const MouseEvent& mouse, EditPlace* place, uint8_t* leave);
    void (*beforeKey)(EditPlace* place);
    void (*showLegend)();
};

// Reads keys and mouse changes and runs the mode's commands until one that
// leaves: gives its code.
uint8_t runCommandLoop(const CommandMode& mode, EditPlace* place);
// The key of the command running (its scan code for an extended key), for
// a command that serves several keys.
extern uint8_t commandKey;
// The browser's and the glyph editor's tables, for the key help page.
const Command* browserCommands(size_t* count);
const Command* editorCommands(size_t* count);

// One command, with the history step it makes.
void runCommand(const Command& command, EditPlace* place);
// The command of `commands` for a key, or null.
const Command* commandFor(const Command* commands, size_t count, uint8_t code, bool extended);

// --- the legend's columns, checked when a table is built --------------------
constexpr size_t legendLength(const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// True when every legend text of the table lies within its row's `cells`
// and no two texts of a row share a cell.
template <size_t count>
constexpr bool legendFits(const Command (&commands)[count], const uint8_t (&cells)[2]) {
    for (size_t i = 0; i < count; ++i) {
        const LegendText& a = commands[i].legend;
        if (!a.text) continue;
        const size_t aEnd = a.column + legendLength(a.text);
        if (aEnd > cells[a.row]) return false;
        for (size_t j = i + 1; j < count; ++j) {
            const LegendText& b = commands[j].legend;
            if (!b.text || b.row != a.row) continue;
            const size_t bEnd = b.column + legendLength(b.text);
            if (a.column < bEnd && b.column < aEnd) return false;
        }
    }
    return true;
}

// True when no two commands of the table answer the same key.
template <size_t count>
constexpr bool keysDistinct(const Command (&commands)[count]) {
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (commands[i].code == commands[j].code &&
                (commands[i].flags & extendedKey) == (commands[j].flags & extendedKey))
                return false;
    return true;
}

// The key help page: two columns of 40 cells, the keys in the first 14.
constexpr size_t helpKeyColumns = 14;
constexpr size_t helpColumns = 39;

// True when every help line of the table has its keys, a tab and what they
// do, in `columns` cells (the keys in fewer than `keyColumns`).
template <size_t count>
constexpr bool helpFits(const Command (&commands)[count], size_t keyColumns, size_t columns) {
    for (const Command& c : commands) {
        if (!c.help) continue;
        size_t tab = 0;
        while (c.help[tab] && c.help[tab] != '\t') ++tab;
        if (!c.help[tab] || tab >= keyColumns) return false;
        if (keyColumns + legendLength(c.help) - tab - 1 > columns) return false;
    }
    return true;
}
