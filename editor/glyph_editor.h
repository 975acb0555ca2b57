// The glyph editor.
#pragma once

void editGlyph();
void showEditorHelp();
