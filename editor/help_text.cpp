// The editor's --help text, which its Linux build prints, and the short one
// that /? prints on DOS.
#include "platform/program.h"

// Two constant texts, each joined by the compiler from adjacent literals into one zero-terminated
// string. Each line carries its own newline, the last included, so the printer need not add one.
// Nothing here is built from the key tables: a changed key, setting or exit status has to be
// edited by hand, in both texts where both name it. `extern` is needed because a const at
// namespace scope is otherwise private to its source file.
extern const char programHelp[] =
    "Usage: glymora [FILE]\n"
    "Edits the glyphs of an 8 x 1..32 EGA/VGA text-mode character set (any number,\n"
    "with their Unicode characters), shown in a window as an EGA/VGA screen in mode\n"
    "10h. FILE, a font that F4 reads, is opened after the title, as F4 opens it.\n"
    "\n"
    "Browser:  arrows select a glyph, Enter edits it, Esc quits (or drops a range)\n"
    "          Shift+arrows mark a range; on it I C V H U D B as in the editor,\n"
    "          Ctrl+arrows slide it; Ctrl+G goes to a character, Ctrl+F4 takes\n"
    "          glyphs from another font file\n"
    "          F1 F2 F3 load the 8x8, 8x14, 8x16 ROM sets; F4 loads a font file\n"
    "          F5 saves as C source, F6 as a font file, F7 sets the height,\n"
    "          F8 F9 move every glyph up or down, PgDn PgUp show the next or\n"
    "          previous 256 glyphs (past a 256-glyph font's end, add 256)\n"
    "Editor:   arrows move, Space toggles, I U D C V H invert, up, down, clear, flip,\n"
    "          B bold, Ctrl+arrows slide with wrap, Ins Del insert or delete a row,\n"
    "          Esc or Enter back to the browser\n"
    "Both:     Ctrl+Z undo, Ctrl+Y redo, Ctrl+C copy, Ctrl+V paste a glyph,\n"
    "          Ctrl+U the glyph's Unicode characters, ? the key help page,\n"
    "          F10 previews the font as text (Tab 80/40 columns, F9 9/8 dots,\n"
    "          F8 colours, Ctrl+O your own text or ANSI/XBIN art, Esc back)\n"
    "\n"
    "Environment: GLYM_VIDEO=window|headless, GLYM_ADAPTER=vga|vga-mono|ega|ega-mono|none,\n"
    "  GLYM_KEYS=FILE (a key script), GLYM_SCREEN=FILE.png (the screen at the end),\n"
    "  GLYM_ROM_FONTS=FILE (another adapter's ROM fonts)\n"
    "Exit status: 0 done, 1 no EGA or VGA display, 2 a bad setting, 3 key script used up.\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "See glymora(1).\n";

extern const char programShortHelp[] =
    "GLYMORA edits the glyphs of an EGA/VGA text-mode character set.\n"
    "Usage: GLYMORA [FILE]\n"
    "  Browser: arrows select, Enter edits, F1 F2 F3 load the ROM fonts, F4 a file,\n"
    "  F5 saves as C, F6 as a font file, F7 sets the height, F8 F9 shift the font,\n"
    "  F10 previews it as text, Ctrl+Z Ctrl+Y undo and redo, Esc quits.\n"
    "  Editor: arrows move, Space toggles, I U D C V H invert, shift, clear, flip.\n";
