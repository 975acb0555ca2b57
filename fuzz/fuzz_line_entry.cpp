// The line entry (editLine) under any keys. The text never outgrows its
// maximum length or its buffer, holds no control code, and the field on the
// screen shows it; the cursor stays on the entry's row.
//
// Input: byte 0 gives the maximum length (1 to 50) and byte 1 the start
// column; the rest are keys, then Enter.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "editor/line_entry.h"
#include "editor/screen.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/adapter/rom_fonts.h"

namespace {

constexpr int maxLength = 50;
constexpr int row = 20;
constexpr uint8_t canary = 0xA5;
constexpr int cellHeight = 14;

// Whether text cell (row, column) of page 1 shows `character` in the 8x14 set.
bool cellShows(int column, uint8_t character) {
    for (int y = 0; y < cellHeight; ++y) {
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x)
            if (host::pagePixel(1, column * 8 + x, row * cellHeight + y) != 0)
                bits |= static_cast<uint8_t>(0x80 >> x);
        if (bits != host::romFont8x14[character * cellHeight + y]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int16_t length = static_cast<int16_t>(1 + data[0] % maxLength);
    // Callers place their fields wholly within the 80 columns.
    const uint8_t column = static_cast<uint8_t>(data[1] % (80 - length + 1));
    host::resetAdapter(host::AdapterKind::vga);
    host::setKeysExhaustedHandler([] { host::pushKey(keyEnter); });
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    // 0 and scanClose would be the window's close, whose exit question a y
    // answers by ending the process: a byte scanClose is typed as the one
    // below it.
    for (size_t i = 2; i < size; ++i)
        host::pushKey(data[i] == scanClose ? static_cast<uint8_t>(scanClose - 1) : data[i]);
    host::pushKey(keyEnter);

    char buffer[maxLength + 1 + 8];
    memset(buffer, canary, sizeof buffer);
    memset(buffer, 0, static_cast<size_t>(length) + 1);
    setCursor(row, column, workPage);
    editLine(buffer, length);

    const size_t textLength = strlen(buffer);
    if (textLength > static_cast<size_t>(length)) abort();
    for (size_t i = static_cast<size_t>(length) + 1; i < sizeof buffer; ++i)
        if (static_cast<uint8_t>(buffer[i]) != canary) abort();
    for (size_t i = 0; i < textLength; ++i)
        if (static_cast<uint8_t>(buffer[i]) < 32) abort();
    if (column + textLength > 80) abort();  // nothing is taken beyond column 79
    // The field shows the text, character for character.
    for (size_t i = 0; i < textLength; ++i)
        if (!cellShows(column + static_cast<int>(i), static_cast<uint8_t>(buffer[i]))) abort();
    uint8_t cursorRow, cursorColumn;
    getCursor(workPage, &cursorRow, &cursorColumn);
    if (cursorRow != row) abort();
    return 0;
}
