// The three ROM font sources, loaded as the browser's F1 to F3 load them.
#include "editor/rom_fonts.h"

#include "editor/font_commands.h"
#include "editor/info_box.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"

void loadRom8x16() {
    workspace.romFont8x16 = readRomFont(romFont8x16Selector);
    replaceEveryGlyphFromRom(workspace.romFont8x16, 16);
    showFontInfo("VGA (8x16)");
}

void loadRom8x14() {
    workspace.romFont8x14 = readRomFont(romFont8x14Selector);
    replaceEveryGlyphFromRom(workspace.romFont8x14, 14);
    showFontInfo("EGA (8x14)");
}

void loadRom8x8() {
    workspace.romFont8x8 = readRomFont(romFont8x8Selector);
    replaceEveryGlyphFromRom(workspace.romFont8x8, 8);
}

void showFontInfo(const char* name) {
    noteShownFontName(name);
    drawFontInfo();
}
