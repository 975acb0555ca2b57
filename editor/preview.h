// The font as text (F10).
#pragma once

// The text-mode preview, until F10 or Esc; it ends back in mode 10h, the
// working screen for the caller to draw again (backToWorkingScreen).
void showPreview();
