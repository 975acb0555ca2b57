// The user's own file in the preview: text shown by the glyphs the font's
// own table gives its characters (a character the font lacks as its
// substitute on a red background, counted on the first row), ANSI and XBIN
// art by their character codes and colours, as the adapter shows art.
#include "editor/shown_file.h"

#include <stdio.h>
#include <string.h>

#include "editor/help_area.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"

namespace {

constexpr uint8_t widestPage = 80;
constexpr int16_t halfGlyphs = 256;
constexpr int16_t blockGlyphs = 16;         // glyphs a font load takes at a time
constexpr uint8_t markedBackground = 0x40;  // red, without blink or bright background
constexpr uint32_t replacementCharacter = 0xFFFD;
constexpr char prompt[] = "Show file: ";
constexpr int promptCells = sizeof prompt - 1;

char shownName[fileNameBufferBytes];
uint32_t topLine, leftColumn;

// Which glyph shows a character, remembered for the characters met last:
// a text of a million characters asks the font's table once for each of
// the few it holds.
constexpr int rememberedCharacters = 1024;
struct Remembered {
    uint32_t character;  // plus one: 0 is none
    int16_t glyph;
};
Remembered remembered[rememberedCharacters];
const GlyphStore* rememberedFont;
int16_t rememberedGlyphs;

void forgetGlyphs() {
    memset(remembered, 0, sizeof remembered);
    rememberedFont = nullptr;
}

// The glyph the page shows for `character`, or -1 where the font lacks it.
int16_t glyphOf(const TestPage& page, uint32_t character) {
    const int16_t shown = testPageGlyphs(page);
    if (rememberedFont != page.font || rememberedGlyphs != shown) {
        forgetGlyphs();
        rememberedFont = page.font;
        rememberedGlyphs = shown;
    }
    Remembered& slot = remembered[(character * 2654435761u) >> 22];
    if (slot.character != character + 1) {
        const int32_t glyph = glyphForCharacter(page.font, character);
        slot.character = character + 1;
        slot.glyph = glyph >= 0 && glyph < shown ? static_cast<int16_t>(glyph) : -1;
    }
    return slot.glyph;
}

uint8_t attributeOf(const TestPage& page, int16_t glyph) {
    return glyph >= halfGlyphs ? static_cast<uint8_t>(page.attribute ^ attributeIntensity)
                               : page.attribute;
}

struct Cell {
    uint8_t character;
    uint8_t attribute;
};

// A text cell as the page shows it; `missing` is counted up for a
// character the font lacks.
Cell textCell(const TestPage& page, uint32_t character, uint32_t* missing) {
    int16_t glyph = glyphOf(page, character);
    if (glyph >= 0) return {static_cast<uint8_t>(glyph), attributeOf(page, glyph)};
    ++*missing;
    glyph = glyphOf(page, replacementCharacter);
    if (glyph < 0) glyph = glyphOf(page, '?');
    if (glyph < 0) glyph = '?';
    return {static_cast<uint8_t>(glyph),
            static_cast<uint8_t>((attributeOf(page, glyph) & 0x0F) | markedBackground)};
}

bool isText(const ShownFile& file) {
    return file.kind == shownText || file.kind == shownUtf8Text;
}

uint32_t shownLines(const TestPage& page) {
    return page.rows > 1 ? page.rows - 1u : 0;
}

// The characters of the whole text the font lacks.
uint32_t missingCharacters(const TestPage& page, const ShownFile& file) {
    uint32_t missing = 0;
    ShownCell cells[widestPage];
    for (uint32_t line = 0; line < file.lines; ++line)
        for (uint32_t column = 0; column < file.columns; column += widestPage) {
            const uint32_t left = file.columns - column;
            const int count = left < widestPage ? static_cast<int>(left) : widestPage;
            shownFileCells(line, column, count, cells);
            for (int k = 0; k < count; ++k)
                if (cells[k].code != ' ') textCell(page, cells[k].code, &missing);
        }
    return missing;
}

const char* kindName(const ShownFile& file) {
    switch (file.kind) {
        case shownUtf8Text:
            return "UTF-8 text";
        case shownAnsiArt:
            return "ANSI art";
        case shownXbinArt:
            return "XBIN art";
        default:
            return "text";
    }
}

// Keeps the place within the file.
void clampPlace(const TestPage& page, const ShownFile& file) {
    const uint32_t rows = shownLines(page);
    const uint32_t lastTop = file.lines > rows ? file.lines - rows : 0;
    if (topLine > lastTop) topLine = lastTop;
    const uint32_t lastLeft = file.columns > page.columns ? file.columns - page.columns : 0;
    if (leftColumn > lastLeft) leftColumn = lastLeft;
}

}  // namespace

bool shownFileKept() {
    ShownFile file;
    return keptShownFile(&file);
}

bool askShownFile(const TestPage& page, char* message, int messageBytes) {
    message[0] = 0;
    char name[fileNameBufferBytes];
    memcpy(name, shownName, sizeof name);
    int length = static_cast<int>(strlen(name));
    const int field = page.columns - promptCells - 1;
    for (;;) {
        // The field shows the name's end, the cursor after it.
        char line[widestPage + 1];
        const int from = length > field ? length - field : 0;
        snprintf(line, sizeof line, "%s%s", prompt, name + from);
        drawTestPageRow(page, 0, line);
        setCursor(0, static_cast<uint8_t>(promptCells + length - from), 0);
        const uint8_t key = readKey();
        if (key == keyExtended) {
            // A close asks the exit question; a no leaves the prompt as it was.
            if (isCloseScan(readKey())) askExitAtClose();
            continue;
        }
        if (key == keyEsc) return false;
        if (key == keyEnter) break;
        if (key == keyBackspace) {
            if (length > 0) name[--length] = 0;
        } else if (key >= ' ' && length < fileNameMaxLength) {
            name[length++] = static_cast<char>(key);
            name[length] = 0;
        }
    }
    while (length > 0 && name[length - 1] == ' ') name[--length] = 0;
    memcpy(shownName, name, sizeof shownName);
    topLine = leftColumn = 0;
    if (length == 0) {
        dropShownFile();
        return true;
    }
    char systemName[systemNameBytes(fileNameMaxLength)];
    char why[widestPage + 1];
    if (!systemFileName(name, systemName, sizeof systemName)) {
        dropShownFile();
        snprintf(why, sizeof why, "the name is too long");
    } else if (readShownFile(systemName, why, sizeof why)) {
        return true;
    }
    snprintf(message, static_cast<size_t>(messageBytes), "cannot show %s: %s", name, why);
    return true;
}

void setShownFileColours(const TestPage& page) {
    ShownFile file;
    if (!keptShownFile(&file)) return;
    if (isText(file)) {
        setBlinking((page.attribute & 0x80) == 0);
        selectTestPageMaps(page);
        return;
    }
    setBlinking(!file.iceColours);
    if (file.palette) setTextColours(file.colours);
    if (!file.glyphs512) {
        setCharacterMaps(characterMapsOneBlock);
        return;
    }
    // Glyphs 256 to 511 (blank past the font's) in block 1, for the cells
    // whose intensity bit is set.
    const size_t rows = static_cast<size_t>(page.height);
    uint8_t packed[blockGlyphs * mostGlyphRows];
    for (int16_t glyph = halfGlyphs; glyph < 2 * halfGlyphs; ++glyph) {
        const int16_t place = glyph % blockGlyphs;
        if (glyph < page.font->glyphCount)
            memcpy(packed + place * rows, glyphRowsToRead(page.font, glyph), rows);
        else
            memset(packed + place * rows, 0, rows);
        if (place == blockGlyphs - 1)
            loadUserFont(packed, blockGlyphs, static_cast<uint16_t>(glyph - place - halfGlyphs), 1,
                         static_cast<uint8_t>(rows));
    }
    setCharacterMaps(characterMapsBlock1Bright);
}

void drawShownFile(const TestPage& page) {
    ShownFile file;
    if (!keptShownFile(&file)) return;
    clampPlace(page, file);
    const bool text = isText(file);
    const uint32_t rows = shownLines(page);
    ShownCell cells[widestPage];
    uint32_t onScreen = 0;
    for (uint32_t row = 0; row < rows; ++row) {
        shownFileCells(topLine + row, leftColumn, page.columns, cells);
        for (int k = 0; k < page.columns; ++k) {
            const Cell cell = text ? textCell(page, cells[k].code, &onScreen)
                                   : Cell{static_cast<uint8_t>(cells[k].code), cells[k].attribute};
            setCursor(static_cast<uint8_t>(row + 1), static_cast<uint8_t>(k), 0);
            writeCharAttr(cell.character, cell.attribute, 0);
        }
    }
    // The first row: the name, what the file is, its size and the place shown.
    char line[widestPage + 1];
    const uint32_t last = topLine + rows < file.lines ? topLine + rows : file.lines;
    int length = snprintf(
        line, sizeof line, "%s  %s %lux%lu  lines %lu-%lu", shownName, kindName(file),
        static_cast<unsigned long>(file.columns), static_cast<unsigned long>(file.lines),
        static_cast<unsigned long>(file.lines ? topLine + 1 : 0), static_cast<unsigned long>(last));
    if (length > 0 && length < static_cast<int>(sizeof line) && leftColumn > 0) {
        const uint32_t right =
            leftColumn + page.columns < file.columns ? leftColumn + page.columns : file.columns;
        length +=
            snprintf(line + length, sizeof line - static_cast<size_t>(length), "  columns %lu-%lu",
                     static_cast<unsigned long>(leftColumn + 1), static_cast<unsigned long>(right));
    }
    if (text && length > 0 && length < static_cast<int>(sizeof line)) {
        const uint32_t missing = missingCharacters(page, file);
        if (missing > 0)
            snprintf(line + length, sizeof line - static_cast<size_t>(length),
                     "  %lu not in the font", static_cast<unsigned long>(missing));
    }
    drawTestPageRow(page, 0, line);
    // No text cursor over the art.
    setCursor(page.rows, 0, 0);
}

bool scrollShownFile(const TestPage& page, uint8_t scan) {
    ShownFile file;
    if (!keptShownFile(&file)) return false;
    const uint32_t top = topLine, left = leftColumn;
    const uint32_t rows = shownLines(page), half = page.columns / 2u;
    switch (scan) {
        case scanUp:
            if (topLine > 0) --topLine;
            break;
        case scanDown:
            ++topLine;
            break;
        case scanPgUp:
            topLine = topLine > rows ? topLine - rows : 0;
            break;
        case scanPgDn:
            topLine += rows;
            break;
        case scanLeft:
            leftColumn = leftColumn > half ? leftColumn - half : 0;
            break;
        case scanRight:
            leftColumn += half;
            break;
        default:
            return false;
    }
    clampPlace(page, file);
    return topLine != top || leftColumn != left;
}
