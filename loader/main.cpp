// Placeholder until the loader is written.
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::loader;

int programMain(int, char**) { return 0; }
