// The glyph editor.
#pragma once

#include <stddef.h>

#include "editor/help_area.h"
#include "editor/key_table.h"

void editGlyph();
// The glyph editor's legend in the help area, as the legend in use.
void showEditorHelp();
// The glyph editor's keys and their legend.
extern const Legend editorLegend;
// The glyph editor's key table.
const Command* editorCommands(size_t* count);
