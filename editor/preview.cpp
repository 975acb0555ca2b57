// F10: the font as text, in the adapter's own text mode. The font being
// edited is loaded as the text font at its height (its first 512 glyphs in
// the 512-character mode where it has more than 256), a test page shows every
// character, a sample, box drawing and a line to type into; Tab, F9 and F8
// change the columns, the character width and the colours (PgDn and PgUp
// turn the halves of the 40-column page); Ctrl+O shows a file of the user's
// own in its place (editor/shown_file.cpp); Esc or F10 goes back to the
// working screen, drawn again as it was.
#include "editor/preview.h"

#include <stdio.h>
#include <string.h>

#include "editor/help_area.h"
#include "editor/layout.h"
#include "editor/shown_file.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "testpage/test_page.h"

namespace {

constexpr uint8_t videoModeText40x25 = 0x01;
constexpr uint8_t pageColumns80 = 80;
constexpr uint8_t pageColumns40 = 40;
constexpr uint16_t textScanLinesEga = 350;
constexpr uint16_t textScanLinesVga = 400;

// The colour pairs F8 steps through; the last is a bright background,
// which wants the attribute's bit 7 as intensity rather than blink.
constexpr uint8_t colourPairs[] = {0x07, 0x70, 0x1F, 0x0E, 0xF0};
constexpr int colourPairCount = sizeof colourPairs;
constexpr uint8_t brightBackground = 0x80;

// The line typed into, kept for the next preview of the run.
constexpr int typedBytes = pageColumns80 - 2;
char typed[typedBytes + 1];

struct Preview {
    bool wide;     // 80 columns (mode 3), else 40 (mode 1)
    bool nineDot;  // a VGA's 9-dot characters, else 8
    int pair;      // of colourPairs
    uint8_t rows;
    uint8_t half;  // at 40 columns, the half of the page shown
};
Preview preview = {true, true, 0, 25, 0};

bool isVga() {
    return workspace.adapterClass > adapterEgaColour;
}

uint8_t columns() {
    return preview.wide ? pageColumns80 : pageColumns40;
}

uint8_t attribute() {
    return colourPairs[preview.pair];
}

TestPage page() {
    return {shownFontName(), workspace.charHeight, columns(),
            preview.rows,    preview.nineDot,      attribute(),
            typed,           workspace.glyphStore, preview.half};
}

// The colours, and for 512 glyphs the blocks they pick.
void setColours() {
    if (shownFileKept()) {
        setShownFileColours(page());
        return;
    }
    setBlinking((attribute() & brightBackground) == 0);
    selectTestPageMaps(page());
}

void drawPage() {
    if (shownFileKept())
        drawShownFile(page());
    else
        drawTestPage(page());
}

void drawTypedLine() {
    drawTestPageTypedLine(page());
}

// The mode, the font, the character width and the colours, then the page.
void enterTextMode() {
    setVideoMode(preview.wide ? static_cast<uint8_t>(videoModeText80x25) : videoModeText40x25);
    loadTestPageFont(page(), 0);
    preview.rows = static_cast<uint8_t>((isVga() ? textScanLinesVga : textScanLinesEga) /
                                        workspace.charHeight);
    if (isVga() && !preview.nineDot) setNineDotCharacters(false);
    setColours();
    drawPage();
}

}  // namespace

void showPreview() {
    if (!isVga()) preview.nineDot = false;
    enterTextMode();
    for (;;) {
        const uint8_t key = readKey();
        if (key == keyExtended) {
            const uint8_t scan = readKey();
            if (scan == scanF10) break;
            if (isCloseScan(scan)) {
                // The exit question stands over the page; a no shows it again.
                askExitAtClose();
                enterTextMode();
                continue;
            }
            if (scan == scanF9 && isVga()) {
                preview.nineDot = !preview.nineDot;
                setNineDotCharacters(preview.nineDot);
                drawPage();
            } else if (scan == scanF8) {
                preview.pair = (preview.pair + 1) % colourPairCount;
                setColours();
                drawPage();
            } else if (shownFileKept()) {
                if (scrollShownFile(page(), scan)) drawPage();
            } else if ((scan == scanPgDn || scan == scanPgUp) && !preview.wide) {
                preview.half = scan == scanPgDn;
                drawPage();
            }
            continue;
        }
        if (key == keyEsc) break;
        if (key == keyTab) {
            preview.wide = !preview.wide;
            enterTextMode();
        } else if (key == keyCtrlO) {
            // The platform that reads no such files says so over the page.
            const char* why;
            if (!shownFilesReadable(&why)) {
                drawTestPageRow(page(), 0, why);
                continue;
            }
            char message[pageColumns80 + 1];
            if (!askShownFile(page(), message, sizeof message)) {
                drawPage();
                continue;
            }
            // A mode set puts back what a file before asked for.
            enterTextMode();
            if (message[0] != 0) drawTestPageRow(page(), 0, message);
        } else if (shownFileKept()) {
            continue;  // the file takes no typing
        } else if (key == keyBackspace) {
            const size_t length = strlen(typed);
            if (length > 0) typed[length - 1] = 0;
            drawTypedLine();
        } else if (key >= ' ') {
            const size_t length = strlen(typed);
            if (length < static_cast<size_t>(columns() - 3) && length < typedBytes) {
                typed[length] = static_cast<char>(key);
                typed[length + 1] = 0;
            }
            drawTypedLine();
        }
    }
    setVideoMode(videoModeEga640x350);
}
