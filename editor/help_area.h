// The help area, text rows 20 and 22 under the frames: the legend of the
// keys in use, the WORKING banner, prompts and messages. Nothing else draws
// there.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct Command;

// A key table's legend: its texts on the two rows (`cells` wide) in
// `colour`; the keys marked vgaOnly in grey on an EGA.
struct Legend {
    const Command* commands;
    size_t count;
    uint8_t cells[2];
    uint8_t colour;
};

// The legend of the keys in use: showLegend draws it and keeps it as the
// one in use; showLegendInUse draws that one again, after a prompt, a
// message or the banner took the area (nothing before a legend was shown).
void showLegend(const Legend& legend);
void showLegendInUse();
// The legend in use from now on, without drawing it.
void useLegend(const Legend& legend);

// "WORKING. Please Wait...." over the area while the panel is drawn again.
void showWorkingBanner();

// Waits for one key, an extended key's two codes together (for the
// "(Press A key To Continue)" of the error messages).
void waitForWholeKey();
// A prompt or a question in the help area: `firstRow` (76 cells) on its
// first row, blanks on its second, the cursor at `column` of the first.
void showPromptLines(const char* firstRow, uint8_t column);
// The help area's second row says that a change needs more memory than
// there is, and a key is waited for.
void showNoMemoryError();
