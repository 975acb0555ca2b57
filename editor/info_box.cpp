// The info box: the font's name, the character height and, for a range or a
// font of other than 256 glyphs, which glyphs are shown.
#include "editor/info_box.h"

#include <stdio.h>
#include <string.h>

#include "editor/layout.h"
#include "editor/screen.h"
#include "editor/selection.h"
#include "editor/workspace.h"
#include "platform/bios.h"

namespace {

// The columns of the name, from column 32 to the info box's frame.
constexpr size_t infoNameColumns = 40;

}  // namespace

void drawFontInfo() {
    // The name's field is the 40 columns up to the box's frame, cleared
    // whole each time: a longer name shows its end, after "...". The name
    // kept (and saved) is the whole one.
    char line[81];
    const char* name = shownFontName();
    const size_t length = strlen(name);
    const char* shown = name;
    const char* lead = "";
    if (length > infoNameColumns) {
        lead = "...";
        shown = name + length - (infoNameColumns - 3);
    }
    setCursor(infoNameRow, infoColumn, workPage);
    snprintf(line, sizeof line, "FONT NAME        %s%-*s", lead,
             static_cast<int>(infoNameColumns - strlen(lead)), shown);
    writeText(line, colourLightGrey, workPage);

    showCharHeightInfo();
    showGlyphsInfo();
}

void showGlyphsInfo() {
    // The range when there is one; else a font of 256 glyphs shows none (the
    // line is blanked).
    char line[infoNameColumns + 18];
    const int32_t glyphs = workspace.glyphStore->glyphCount;
    describeRange(line, sizeof line);
    if (!line[0] && glyphs != glyphCount) {
        const int32_t first = workspace.bankStart;
        const int32_t last = first + glyphCount < glyphs ? first + glyphCount - 1 : glyphs - 1;
        snprintf(line, sizeof line, "glyphs %ld-%ld of %ld", static_cast<long>(first),
                 static_cast<long>(last), static_cast<long>(glyphs));
    }
    char padded[infoNameColumns + 18];
    snprintf(padded, sizeof padded, "%-*s", static_cast<int>(sizeof padded - 1), line);
    setCursor(infoGlyphsRow, infoColumn, workPage);
    writeText(padded, colourLightGrey, workPage);
}

void showCharHeightInfo() {
    char line[32];
    setCursor(infoHeightRow, infoColumn, workPage);
    snprintf(line, sizeof line, "CHARACTER HEIGHT %02d", workspace.charHeight);
    writeText(line, colourLightGrey, workPage);
}
