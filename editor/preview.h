// The font as text (F10).
#pragma once

// The text-mode preview, then the working screen drawn again with the
// glyph editor's legend when `editing`, else the browser's.
void showPreview(bool editing);
