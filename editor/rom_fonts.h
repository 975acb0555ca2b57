// The ROM font sources, loaded as the browser's F1 to F3 load them.
#pragma once

void loadRom8x16();
void loadRom8x14();
void loadRom8x8();
// The name noted (noteShownFontName) and the info box drawn with it.
void showFontInfo(const char* name);
