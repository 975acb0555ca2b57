/*
 * Asks for a number on one row of the displayed page and edits it in place. The cursor position is
 * saved first; then a loop redraws the field, reads a key and changes the entry until a key ends
 * it. Afterwards the row is blanked, the cursor goes back, and the digits are converted and
 * clamped.
 */
#include "platform/host/session/outline_question.h"

#include <cstring>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_state.h"

namespace host {

namespace {

// The question covers the 76 cells from column 2, as the editor's prompts do.
constexpr uint8_t questionColumn = 2;
constexpr char question[] =
    "Character height of the font made of it (8-32):                             ";
static_assert(sizeof question - 1 == 76, "the question covers 76 cells");
// The prompt's text is 47 characters long, so an offset of 48 leaves one space before the entry.
constexpr uint8_t fieldColumn = questionColumn + 48;
constexpr char blankLine[] =
    "                                                                            ";
constexpr uint8_t colourLightGrey = 7;
constexpr int digits = 2;
constexpr int lowest = 8, highest = 32;

}  // namespace

int askOutlineHeight(const char*) {
    const uint8_t page = adapter().displayedPage;
    uint8_t row = 0, column = 0;
    getCursor(page, &row, &column);
    setCursor(row, questionColumn, page);
    writeTextAttr(question, colourLightGrey, page);
    char entry[digits + 1] = {};
    int length = 0;
    bool taken = false;
    for (;;) {
        // The entry, and the underscore where the next digit goes.
        char shown[digits + 2] = {};
        std::memcpy(shown, entry, static_cast<size_t>(length));
        // Three cells are written each time, so a deleted digit is painted over: "_  " when empty,
        // "1_ " after one digit, "12 " when full.
        shown[length] = length < digits ? '_' : ' ';
        std::memset(shown + length + 1, ' ', static_cast<size_t>(digits - length));
        shown[digits + 1] = 0;
        setCursor(row, fieldColumn, page);
        writeTextAttr(shown, colourLightGrey, page);
        const uint8_t key = readKey();
        if (key == keyEnter || key == keyEsc || key == 0) {
            taken = key == keyEnter;
            break;
        }
        if (key == keyExtended) {
            readKey();
        } else if (key == keyBackspace) {
            if (length > 0) entry[--length] = 0;
        } else if (key >= '0' && key <= '9' && length < digits) {
            entry[length++] = static_cast<char>(key);
        }
    }
    setCursor(row, questionColumn, page);
    writeTextAttr(blankLine, colourLightGrey, page);
    setCursor(row, column, page);
    if (!taken || length == 0) return 0;
    int height = 0;
    for (int i = 0; i < length; ++i) height = height * 10 + (entry[i] - '0');
    // Clamping turns 5 into 8 and 99 into 32. Even an entry of 0 gives 8, so a result of 0 can
    // stand for no answer.
    return height < lowest ? lowest : height > highest ? highest : height;
}

}  // namespace host
