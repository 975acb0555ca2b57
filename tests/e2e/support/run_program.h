// Runs the real programs from the build directory, as a user would, and
// collects what they leave: exit status, output and the screen dump.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/adapter/adapter.h"

struct ProgramRun {
    int exitStatus = -1;  // the exit status, or 128 + signal number
    std::string out;      // standard output
    std::string err;      // standard error
};

// A fresh directory under the system's temp folder, removed when it goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// The path of build/glymora or build/glymload.
std::filesystem::path programPath(const std::string& name);

// Runs `program` with `args` in `workDir`, with the environment of the test
// plus `env` (NAME, value pairs, which replace inherited variables of the
// same name). The test's own GLYM_* settings and its display (DISPLAY,
// WAYLAND_DISPLAY, SDL_VIDEODRIVER) are never passed on, so no program run
// this way can open a window. Standard input is /dev/null. Gives up (killing
// the program) after `timeoutSeconds`.
ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env,
                      const std::filesystem::path& workDir, int timeoutSeconds = 30);

// Writes a key script file.
void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);

// Reads a screen dump; fails the test when it cannot.
host::IndexedImage readScreen(const std::filesystem::path& png);

// A headless run of the editor with a key script, and the screen it ended on.
struct EditorRun {
    ProgramRun run;
    host::IndexedImage screen;
};
// Runs build/glymora headless in `dir` with `script` as its key script and
// GLYM_ADAPTER set to `adapter`, and the arguments `args`.
EditorRun runEditorScript(const TempDir& dir, const std::string& script,
                          const std::string& adapter = "vga",
                          const std::vector<std::string>& args = {});

// The text of `length` cells of a mode 10h screen from (row, column), read by
// matching each cell against the adapter's 8x14 set; an empty cell reads as a
// blank, a cell that matches nothing as '?'.
std::string screenText(const host::IndexedImage& screen, int row, int column, int length);

// The colour of the first lit pixel of a text cell (0 for an empty cell).
uint8_t cellColour(const host::IndexedImage& screen, int row, int column);

// True when every pixel of the browser's selection box outline around
// character ch has the colour.
bool boxAround(const host::IndexedImage& screen, int ch, uint8_t colour);
