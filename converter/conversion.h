// glymconv's work, as its options ask: a font converted from INPUT's
// format to OUTPUT's, described, or put into XBIN art.
#pragma once

#include "converter/options.h"

namespace converter {

// Does what `options` asks; the program's exit status (0 done, 1 a file
// could not be read or written, 2 wrong usage).
int run(const Options& options);

}  // namespace converter
