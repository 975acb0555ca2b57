// The editor program: adapter check, title, working screen, back to text mode.
#include "editor/startup.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/program.h"

const ProgramKind programKind = ProgramKind::editor;

namespace {

// Ends in text mode with a plain message when a glyph store was not to be had.
int endForLackOfMemory() {
    setVideoMode(videoModeText80x25);
    consoleWrite("Glymora does not have enough memory to run\n");
    return 1;
}

}  // namespace

int programMain(int argc, char** argv) {
    ignoreInterruptKey();
    workspace.adapterClass = detectAdapter();
    if (workspace.adapterClass == adapterNone) {
        consoleWrite("Glymora requires an EGA or VGA display to operate\n");
        return 1;
    }
    showTitle();
    if (glyphStoreUnavailable()) return endForLackOfMemory();
    // One argument names a font to open after the title.
    runEditor(argc == 2 ? argv[1] : nullptr);
    if (glyphStoreUnavailable()) return endForLackOfMemory();
    setVideoMode(videoModeText80x25);
    return 0;
}
