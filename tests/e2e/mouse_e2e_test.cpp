// The mouse through the real editor headless: key-script mouse events give
// the screens the same edits give by keys.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/run_program.h"

namespace {

std::string firstDifference(const host::IndexedImage& a, const host::IndexedImage& b) {
    if (a.width != b.width || a.height != b.height) return "the sizes differ";
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i])
            return "pixel (" + std::to_string(i % a.width) + "," + std::to_string(i / a.width) +
                   ") is " + std::to_string(a.pixels[i]) + ", not " + std::to_string(b.pixels[i]);
    return "";
}

// Slot of glyph 34 (panel column 1, row 1) from (124, 28); edit-grid cell
// (c, r) from (16 + 8c, 28 + 14r); legend text rows 20 and 22 (y 280-293,
// 308-321) from column 2 (x 16).
TEST(Mouse, GivesTheScreensTheKeysGive) {
    const struct {
        const char* mouse;
        const char* keys;
    } cases[] = {
        // Browser: a click selects, a click on the selected glyph edits it.
        {"Click(126,34)", "Right Down"},
        {"Click(126,34) Click(126,34)", "Right Down Enter"},
        // The wheel moves the selection a row.
        {"Wheel(-1) Wheel(-1)", "Down Down"},
        {"Down Down Wheel(+1)", "Down Down Up"},
        // A click on a key's legend text does what the key does.
        {"Click(20,284)", "F1"},
        {"Click(380,312)", "F9"},
        // Glyph editor: a drag with the left button sets the cells it
        // passes, the right button clears them; one drag is one undo step.
        {"Enter Drag(18,30,50,30)", "Enter Space Right Space Right Space Right Space Right Space"},
        {"Enter Drag(18,30,50,30) RightDrag(42,30,26,30)",
         "Enter Space Right Space Right Space Right Space Right Space Left Space Left Space Left "
         "Space"},
        {"Enter Drag(18,30,50,30) Ctrl+Z", "Enter Right Right Right Right"},
        {"Enter Click(34,60)", "Enter Right Right Down Down Space"},
        // The right button clears, whatever the cell was: on a clear cell it
        // only moves the cursor.
        {"Enter RightClick(34,60)", "Enter Right Right Down Down"},
        {"Enter Click(34,60) RightClick(34,60)", "Enter Right Right Down Down Space Space"},
        // A click on the glyph editor's legend; on the panel it leaves the
        // editor with that glyph selected.
        {"Enter Click(442,284)", "Enter I"},
        {"Enter Space Click(126,34)", "Enter Space Esc Right Down Enter Esc"},
        // Cells below the height and clicks outside do nothing.
        {"F7 \"8\" Enter Enter Click(20,150) Click(300,250)", "F7 \"8\" Enter Enter"},
        // Prompts and questions stay keyboard-only.
        {"Esc Click(126,34) n", "Esc n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mouse) + " | " + c.keys);
        TempDir a, b;
        const EditorRun byMouse = runEditorScript(a, std::string("x ") + c.mouse);
        const EditorRun byKeys = runEditorScript(b, std::string("x ") + c.keys);
        EXPECT_EQ(byMouse.run.exitStatus, 3) << byMouse.run.err;
        EXPECT_EQ(firstDifference(byMouse.screen, byKeys.screen), "");
    }
}

TEST(Mouse, KeyScriptsRefuseBadMouseEvents) {
    for (const char* bad : {"Click(1)", "Click(-1,2)", "Wheel(2)", "Drag(1,2,3)", "Click(1,2"}) {
        SCOPED_TRACE(bad);
        TempDir dir;
        writeFile(dir / "keys", std::string("x ") + bad);
        const ProgramRun run =
            runProgram(programPath("glymora"), {},
                       {{"GLYM_VIDEO", "headless"}, {"GLYM_KEYS", "keys"}}, dir.path());
        EXPECT_EQ(run.exitStatus, 2) << run.err;
        EXPECT_NE(run.err.find("GLYM_KEYS"), std::string::npos) << run.err;
    }
}

}  // namespace
