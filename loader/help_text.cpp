// The loader's --help text, which its Linux build prints, and the short one
// that /? prints on DOS.
#include "platform/program.h"

// Holds the long and short usage texts as constant strings, each joined from adjacent literals
// that carry their own newlines. The `extern` gives the const arrays external linkage, so other
// files can print them.
extern const char programHelp[] =
    "Usage: glymload FILE\n"
    "Installs the font FILE (the editor's font file, or a PSF, BDF, PNG sheet or raw\n"
    "font that glymconv reads) as the text-mode character set: on a Linux virtual\n"
    "console when run on one, else in a window showing an EGA/VGA text screen.\n"
    "A file called --help or --version is reached as ./--help.\n"
    "\n"
    "Environment: GLYM_VIDEO, GLYM_ADAPTER, GLYM_KEYS, GLYM_SCREEN, GLYM_ROM_FONTS as\n"
    "  for glymora(1).\n"
    "Exit status: 0 installed, 1 the file or the display failed, 2 a bad setting.\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "See glymload(1).\n";

// The options and the 1 to 32 rows repeat what programMain accepts, so a change there must be made
// here too.
extern const char programShortHelp[] =
    "GLYMLOAD installs a font file as the text-mode character set.\n"
    "Usage: GLYMLOAD FILE | GLYMLOAD /R FILE | GLYMLOAD /U\n"
    "  FILE: a font file of 256 glyphs of 1 to 32 rows, as the editor saves it.\n"
    "  /R    stay resident and keep the font through mode sets\n"
    "  /U    remove the resident copy\n";
