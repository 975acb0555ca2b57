// The user's own file in the preview (Ctrl+O): text, ANSI art or XBIN art
// shown in the font being edited, in the preview's text mode, on the rows
// under a first row that names it. The platform reads and keeps the file;
// this draws it and scrolls it.
#pragma once

#include <stdint.h>

#include "testpage/test_page.h"

// A file is kept to be shown in place of the test page.
bool shownFileKept();
// Ctrl+O: asks on the first row for the name of a file (the last one's
// offered again) and reads it. An empty name forgets the file kept. False
// when Esc left the question, nothing changed; else the preview is to be
// drawn again, then `message` (when not empty) written on its first row.
bool askShownFile(const TestPage& page, char* message, int messageBytes);
// After the mode set: the glyphs, blinking, the glyph blocks and the colours
// the file kept asks for.
void setShownFileColours(const TestPage& page);
void drawShownFile(const TestPage& page);
// The arrows, PgUp and PgDn move over the file; true when it moved.
bool scrollShownFile(const TestPage& page, uint8_t scan);
