// The help area, text rows 20 and 22 under the frames: the legend of the
// keys in use, the WORKING banner, prompts and messages. Nothing else draws
// there.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/dos.h"
#include "platform_limits.h"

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

// Whether an extended key's second code is the window's close (never where
// no window closes, so that the answer to it is left out there).
inline bool isCloseScan(uint8_t scan) {
    return windowCloses && scan == scanClose;
}

// Waits for one key, an extended key's two codes together (for the
// "(Press A key To Continue)" of the error messages): true. A close of the
// window asks the exit question first; after its no the help area is as it
// was and false says to show the message again and wait.
bool waitForWholeKey();
// The exit question the window's close asks (the editor's own, given at its
// start; while none is given a close read at a key wait is passed over).
void setExitQuestion(int (*question)());
// The window's close, read at a key wait: asks the exit question over the
// help area. Yes, or a second close while it stands, ends the program with
// status 0; it returns on no, and the caller puts back what it covered
// (showHelpAreaAgain).
void askExitAtClose();
// A prompt or a question in the help area: `firstRow` (76 cells) on its
// first row, blanks on its second, the cursor at `column` of the first. The
// prompt stands (for a close's question to put back) until forgetPrompt,
// which the key loop calls at each pass.
void showPromptLines(const char* firstRow, uint8_t column);
// A prompt's line written on the first row alone, kept as showPromptLines
// keeps it.
void notePrompt(const char* firstRow);
void forgetPrompt();
// The field of the line entry on the prompt's row: `cells` cells from
// (row, column) showing `text`.
void notePromptField(uint8_t row, uint8_t column, int16_t cells, const char* text);
// The message just written from the first row's column 2 over the prompt
// while its command works ("... Please wait"), for the question to put back.
void noteProgressMessage(const char* message);
// The help area as it stood before a close's question covered it: the
// legend in use, and over it the prompt with its field and message.
void showHelpAreaAgain();
// Both rows of the help area blank, the cursor at the first's column 2.
void showHelpRowsBlank();
// The help area's second row says that a change needs more memory than
// there is, and a key is waited for.
void showNoMemoryError();
// Writes `question` at `row` of the help area from column 2 (both rows
// blanked first when `alone`), reads keys until Y or N comes (either case;
// Enter counts as N; any other key, an extended key read whole, is ignored),
// writes the answer in upper case at the displayed page's cursor and gives
// true for Y. A close asks the exit question; after its no the help area is
// as it was and the question stands again.
bool askYesNo(const char* question, uint8_t row, bool alone);
