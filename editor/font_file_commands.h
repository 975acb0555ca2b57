// Binary font file load and save.
#pragma once

bool saveFontFile();
bool loadFontFile();
// F4 after its prompt: reads the font named in readName (`given`: by that
// system name instead, a program argument's, readName then shows it).
bool loadNamedFontFile(const char* given);
// Ctrl+F4: asks for a font file (any format F4 reads) and takes its glyphs
// for the range, or every glyph with none: by Unicode character where both
// fonts say what their glyphs stand for, else by number; glyphs it lacks
// stay. Taller glyphs are cut, shorter padded with blank rows. One step of
// the history; the title says how many came and how many were missing.
bool takeGlyphsFromFile();
