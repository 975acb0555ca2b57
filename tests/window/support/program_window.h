// A real program (glymora, glymload) in its window on a private X server:
// starting it, typing at it with xdotool, and checking what the window shows
// against pixels of the emulated screen through the 4:3 mapping.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/support/run_program.h"
#include "tests/window/support/x_display.h"

// The colour number whose palette colour is nearest to `rgb`.
int nearestColour(Rgb rgb);

// A pixel of the emulated screen and the colour number it should show.
struct Expectation {
    int x, y, colour;
};

// The pixels of `text` written from text cell (row, column) in `cellWidth`
// x `height` cells, glyph c taking the `height` bytes from glyphs[c *
// height], bit 7 the leftmost pixel; a ninth column (a VGA's text cells,
// for characters other than the line-drawing ones) shows the background.
std::vector<Expectation> textPixels(const std::string& text, int row, int column,
                                    const uint8_t* glyphs, int height, int foreground,
                                    int background, int cellWidth = 8);

// The emulated screen's size, which the window maps to its 4:3 area.
struct ScreenSize {
    int width, height;
};

// How many expected pixels the window shows in another colour, with the
// first few described in `report`.
// The expectations whose four neighbours, where expected too, have their
// colour: a window that scales by a fraction (720 pixels over 960) mixes the
// pixels at edges.
std::vector<Expectation> interiorPixels(const std::vector<Expectation>& all);

int mismatches(const RgbImage& window, ScreenSize screen, const std::vector<Expectation>& expected,
               std::string* report);

class ProgramWindow {
  public:
    // Starts Xvfb and then `program` (a name in the build directory) with
    // `args` and the `env` settings (NAME=value) on it, its output in `dir`,
    // and waits for its window titled `title` (or `title` - more).
    testing::AssertionResult start(const TempDir& dir, const std::string& program,
                                   const std::vector<std::string>& args, const std::string& title,
                                   const std::vector<std::string>& env = {});

    int xdotool(std::vector<std::string> args);
    // The window's title once it is `title` (or after 10 seconds, as it is then).
    std::string waitForTitle(const std::string& title);

    // Takes screenshots until `expected` is all shown (or 15 seconds have
    // passed); keeps the last one as window-<name>.png in the build directory.
    testing::AssertionResult waitForScreen(ScreenSize screen,
                                           const std::vector<Expectation>& expected,
                                           const std::string& name);

    Child& program() { return program_; }
    const std::string& display() const { return server_.display(); }
    const std::string& windowId() const { return windowId_; }
    std::string out() const { return readFile(*dir_ / "out.txt"); }
    std::string err() const { return readFile(*dir_ / "err.txt"); }

  private:
    const TempDir* dir_ = nullptr;
    XServer server_;
    Child program_;
    std::string windowId_;
};
