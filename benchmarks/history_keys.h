// The whole-font keys the history benchmarks time, as the browser runs them
// (each one step of the history, without the redraw that follows): shared by
// the Linux benchmarks and the DOS one, so both time the same work.
#pragma once

#include "editor/font_commands.h"
#include "editor/history.h"
#include "editor/rom_fonts.h"
#include "editor/workspace.h"

// F8: every glyph up a row.
inline void wholeFontKey() {
    beginStep(true);
    shiftFontUp();
    endStep(nullptr);
}

// F1 and F2 by turns: each changes every glyph.
inline void fontLoadKey() {
    static bool eight = false;
    eight = !eight;
    beginStep(true);
    if (eight)
        replaceEveryGlyphFromRom(workspace.romFont8x8, 8);
    else
        replaceEveryGlyphFromRom(workspace.romFont8x14, 14);
    endStep(nullptr);
}
