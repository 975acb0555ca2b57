// The editor's operations, grouped by the file that implements them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "editor/glyph_transforms.h"
#include "editor/workspace.h"
#include "platform/files.h"

// Palette indexes the editor draws with.
enum Colour : uint8_t {
    colourBlack = 0,
    colourBlue = 1,
    colourGreen = 2,
    colourCyan = 3,
    colourRed = 4,
    colourLightGrey = 7,
    colourLightBlue = 9,
    colourLightRed = 12,
    colourWhite = 15,
};

// Display pages of mode 10h: the title is drawn on 0, the working screen on 1.
enum DisplayPage : uint8_t {
    titlePage = 0,
    workPage = 1,
};

// Character codes drawn by the editor.
constexpr uint8_t fullBlockChar = 0xDB;

// The glyph editor's cursor place.
struct EditPlace {
    int16_t column;
    int16_t row;
};

// --- startup.cpp: start-up and main loop -----------------------------------
AdapterClass detectAdapter();
void showTitle();
void drawBigText(const char* text, uint8_t row, uint8_t column, uint8_t colour);
// The working screen and the main loop; `startFont` (a system name, or
// null) is opened first, as F4 opens a font.
void runEditor(const char* startFont);
int confirmExit();
// The whole working screen as it stands: frames, info box, panel, the edit
// grid of the glyph it shows, the selection box and the legend (the glyph
// editor's when `editing`); the glyph editor's cursor is its own to draw.
void redrawWorkingScreen(bool editing);
// The AdapterClass for the active display code of INT 10h AX=1A00h.
AdapterClass adapterFromDisplayCode(uint8_t activeDisplay);
// The AdapterClass for the BL and BH that INT 10h AH=12h, BL=10h gave back.
AdapterClass adapterFromEgaInfo(uint8_t bl, uint8_t bh);
// True once showTitle or runEditor could not obtain its glyph store; the
// program then ends with exit status 1.
bool glyphStoreUnavailable();

// --- screen.cpp: screen primitives ------------------------------------------
void writeText(const char* text, uint8_t colour, uint8_t page);
void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void drawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void outlineEditCell(int16_t column, int16_t row);

// --- rom_fonts.cpp: ROM font sources and the info box -----------------------
// An empty store with room for 256 glyphs of 16 rows, a font of 256 glyphs
// named by their places; false without the memory.
bool startGlyphStore(GlyphStore* store);
// The bank shown moved back into the font when the font has become shorter.
void keepBankInFont();
void loadRom8x16();
void loadRom8x14();
void loadRom8x8();
// The name noted (noteShownFontName) and the info box drawn with it.
void showFontInfo(const char* name);
// The info box's two lines: the shown font name and the character height.
void drawFontInfo();
// Writes the info box's CHARACTER HEIGHT line with the current charHeight.
void showCharHeightInfo();
// The info box's line of the glyphs shown, "glyphs 256-511 of 512", for a
// font of other than 256 glyphs (blank for 256).
void showGlyphsInfo();

// --- panel.cpp: font panel, tile preview and help legend --------------------
void drawFontPanel();
void drawGlyphAt(uint8_t character, int16_t x, int16_t y);
void drawTilePreview();
// Draws glyph `character` at real size in its panel slot and, when it is one
// of them, the tile preview.
void redrawGlyph(int32_t glyph);
void showWorkingBanner();
void showBrowserHelp();

// --- browser.cpp: font browser ----------------------------------------------
int16_t browseFont();
// The selection box around the selected glyph's slot.
void drawSelectionBox();
// The place in the bank shown (0 to 255) whose slot (with its box's margin)
// lies under screen pixel (x, y), or -1; selecting one moves the box there.
int16_t glyphAt(int16_t x, int16_t y);
void selectGlyph(int16_t glyph);
// The range marked in the browser: glyphs `first` to `last` of the whole
// font (first <= last); false when there is none.
bool selectedRange(int32_t* first, int32_t* last);
// "range 41h-5Ah (26 glyphs)" for the range there is, else "".
constexpr size_t rangeTextBytes = 40;
void describeRange(char* text, size_t bytes);

// --- preview.cpp: the font as text (F10) -------------------------------------
// The text-mode preview, then the working screen drawn again with the
// glyph editor's legend when `editing`, else the browser's.
void showPreview(bool editing);

// --- key_help.cpp: the key help page (?) ------------------------------------
// Every key of the browser and the glyph editor with what it does, from
// their tables, and the mouse, in text mode; any key goes back to the
// working screen, drawn again (with the glyph editor's legend when
// `editing`).
void showKeyHelp(bool editing);

// --- glyph_editor.cpp: glyph editor -----------------------------------------
void editGlyph();
void showEditorHelp();

// --- edit_grid.cpp: the edit grid --------------------------------------------
// The whole grid of the selected glyph, which it then shows; the grid again
// of the glyph it shows.
void drawEditGrid();
void redrawEditGrid();
void drawEditCursor(int16_t column, int16_t row);
// The pixel rows of a grid cell at the character height (gridCellHeightFor).
int16_t gridCellHeight();
// Cell (column, row) of glyph `character` written as text (drawn as pixels
// for a glyph taller than 16 rows), then outlined.
void writeGridCell(int32_t character, int16_t column, int16_t row);
// Cell (column, row) of the selected glyph written through the console
// (which replaces the whole cell, the edit cursor's cross with it), then
// outlined; consoleGridCells does so for every cell in use, row by row.
void consoleGridCell(int16_t column, int16_t row);
void consoleGridCells();
// Frames the eight cells of grid row `row` with outlineEditCell.
void outlineGridRow(int16_t row);
// Blanks the grid's text rows from grid row `height` down to text row 18,
// columns 2 to 10: the cells below the height and the frame lines they hold.
void blankGridBelow(int16_t height);
// The grid after the height changed from `shown` rows to charHeight: the
// rows below blanked, the rows that come back outlined (with the pixels of
// the glyph the grid shows when `withPixels`).
void showGridHeight(int16_t shown, bool withPixels);

// --- font_view.cpp: what shows a change of the font -------------------------
constexpr int32_t everyGlyph = -1;
enum ChangeShows : uint8_t {
    showsName = 0x01,    // the info box's name (and height) lines
    showsHeight = 0x02,  // the height line and the grid's rows
};
// What the edit grid draws of a change.
enum GridRedraw : uint8_t {
    gridOutlinesBack,  // nothing but the rows a new height brings back, outlined
    gridPixelsBack,    // those rows with their pixels (an undo in the browser)
    // The glyph editor is open: the grid follows a change of its glyph,
    gridOneCell,      // by the one cell changed,
    gridCellsAsText,  // by every cell written as text,
    gridWhole,        // or whole (always after a change of every glyph).
};
struct FontChange {
    int32_t glyph;          // the glyph that changed, or everyGlyph
    uint8_t shows;          // ChangeShows
    uint8_t grid;           // GridRedraw
    int16_t gridHeightWas;  // with showsHeight: the rows the grid showed
    EditPlace cell;         // with gridOneCell: the cell
};
// Draws what shows the change: the info box, the grid's height, the panel
// (all of it, or the glyph's slot and the tile preview), the grid's pixels.
void showFontChange(const FontChange& change);

// --- history.cpp: undo and redo ----------------------------------------------
// Takes the history's memory (far memory, as much as there is up to 1 MB)
// and empties the history; endHistory gives the memory back. False when not
// even five whole-font steps of 512 glyphs of 32 rows would fit (there is
// then no history).
bool startHistory();
void endHistory();
// What the info box shows as the font's name, kept with each step.
void noteShownFontName(const char* name);
const char* shownFontName();
// A change is made between beginStep and endStep: glyphs, each noted with
// noteGlyph just before it changes (and not again before the next is noted),
// the height and the name. `wholeFont` marks the commands on the whole font.
// `place` is the glyph editor's cursor when the change is made there, else
// null. A change that changes nothing is no step. Outside a step noteGlyph
// does nothing.
void beginStep(bool wholeFont);
void noteGlyph(int32_t glyph);
// Notes the font's details (glyph count, characters, file facts) before they
// change; in a step, before any glyph is noted.
void noteFontDetails();
void endStep(const EditPlace* place);
// Undo or redo the last step and redraw what shows it; `place` is the glyph
// editor's cursor (moved back to where a step on its glyph was made), null
// in the browser. False when there is nothing to undo or redo.
bool undoStep(EditPlace* place);
bool redoStep(EditPlace* place);
// Steps that can be undone.
uint16_t historySteps();
// The font as it is now counts as unchanged (after a load or a save);
// fontChanged tells whether it has changed since (an undo back to that
// point counts as unchanged again); fontState numbers the font's state,
// new with each change.
void markFontUnchanged();
bool fontChanged();
uint16_t fontState();

// Waits for one key, an extended key's two codes together (for the
// "(Press A key To Continue)" of the error messages): true. A close of the
// window asks the exit question first; after its no the help area's legend
// and prompt are back and false says to show the message again and wait.
bool waitForWholeKey();
// The window's close, read at a key wait: asks the exit question over the
// help area. Yes, or a second close while it stands, ends the program with
// status 0; it returns on no, and the wait puts back what it covered.
void askExitAtClose();
// A prompt or a question in the help area: `firstRow` (76 cells) on its
// first row, blanks on its second, the cursor at `column` of the first. The
// prompt stands (for a close's question to put back) until forgetPrompt,
// which the key loop calls at each pass.
void showPromptLines(const char* firstRow, uint8_t column);
void forgetPrompt();
// The message just written from the first row's column 2 over the prompt
// while its command works ("... Please wait"), for the question to put back.
void noteProgressMessage(const char* message);
// Both rows of the help area blank, the cursor at the first's column 2.
void showHelpRowsBlank();
// The browser's or the glyph editor's legend, whichever's key loop runs.
void showModeLegend();
// The help area's second row says that a change needs more memory than
// there is, and a key is waited for.
void showNoMemoryError();

// --- browser.cpp: where the user is, for the window's title -----------------
// "GLYMORA - <font name> - character <code> (<hex>h)" to the platform's
// title line, with the character, whether the font has changed and its state.
void showWhereUserIs();

// --- clipboard.cpp: glyphs copied, with their characters ---------------------
// Glyphs `first` to `last` (their rows and characters) to the clipboard,
// which keeps them across loads; false without the memory (the clipboard is
// then empty). copySelection copies the browser's range or the selected
// glyph and says when the memory is lacking.
bool copyGlyphs(int32_t first, int32_t last);
bool copySelection();
// The clipboard into the glyphs from the selected one on, as one step of the
// history; those past the font's end are left out (and a note says so). A
// glyph pasted takes its characters where the font shows none of them.
// False with nothing copied.
bool pasteGlyphs(const EditPlace* place);

// --- character_commands.cpp: the Unicode characters of a glyph ------------
// Ctrl+U: asks for the selected glyph's characters on the prompt line (the
// current ones to edit) and sets them, in the step the caller has begun.
void editGlyphCharacters();
// Ctrl+G: asks on the prompt line for a character (typed, or U+XXXX) or a
// glyph number (two hexadecimal digits or more) and gives its glyph; -1 for
// an empty entry, or after the message that the font has none.
int32_t askGlyphToGoTo();

// --- font_commands.cpp: whole-font commands ---------------------------------
void setCharHeight();
void shiftFontUp();
void shiftFontDown();
// A new font in the store, in the step the caller has begun: beginNewFont
// makes room for `glyphs` glyphs of `rows` rows (false without the memory),
// notes the font's details and clears the glyphs past the new ones; the
// caller writes each glyph, noted; finishNewFont takes the glyph count, the
// characters and the file's details of `from` (null: 256 glyphs named by
// their places, no details).
bool beginNewFont(int32_t glyphs, int16_t rows);
void finishNewFont(const GlyphStore* from);
// The store becomes `font` (read by the platform, glyphs of `height` rows),
// glyph for glyph; false
// without the memory for it (nothing changes then).
bool replaceWholeFont(const GlyphStore* font, int16_t height);
// Every glyph noted for the history and then replaced: with `sourceRows`
// rows a glyph from the ROM table `rom` (the rest of its rows cleared), or
// changed by `transform` at the character height.
void replaceEveryGlyphFromRom(const RomFont& rom, int16_t sourceRows);
void transformEveryGlyph(GlyphTransform transform);
// A decimal number from text: leading blanks, an optional sign, then digits up
// to the first non-digit; no digits give 0.
int16_t parseDecimal(const char* text);

// --- line_entry.cpp: line entry, file-name prompts, overwrite question ------
// Edits `text` until Enter (true) or Esc (false: the caller leaves its
// prompt with nothing done; the text stays as it stood).
bool editLine(char* text, int16_t maxLength);
// The same in a field of `fieldCells` cells: a longer text scrolls within
// it; with `completesNames`, Tab completes a file name from the names in its
// folder, a second Tab lists them on the message row (row 22, blank again
// when the entry ends).
bool editLine(char* text, int16_t maxLength, int16_t fieldCells, bool completesNames);
// The name typed, or null when the prompt was left with Esc.
char* askSaveName();
char* askReadName();
// Also decides where a save under `name` goes (see SaveTarget): the place
// whose existence the question is about is the one the save replaces.
bool confirmOverwrite(const char* name, SaveTarget* target);
// Writes `question` at `row` of the help area from column 2 (both rows
// blanked first when `alone`), reads keys until Y or N comes (either case;
// Enter counts as N; any other key, an extended key read whole, is ignored),
// writes the answer in upper case at the displayed page's cursor and gives
// true for Y. A close asks the exit question; after its no the help area is
// as it was and the question stands again.
bool askYesNo(const char* question, uint8_t row, bool alone);

// --- font_file_commands.cpp: binary font file load and save -----------------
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

// --- c_export.cpp: C source export ------------------------------------------
bool saveFontAsC();
