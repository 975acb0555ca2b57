// Placeholder until this part of the editor is written.
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::editor;

int programMain(int, char**) { return 0; }
