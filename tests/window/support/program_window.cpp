/*
 * Runs a program in a window on a private X server and compares screenshots of it with the colours
 * expected at pixels of the emulated screen. textPixels builds expectations from glyph bytes and
 * interiorPixels thins them out; mismatches maps each one to a window point and compares colour
 * numbers there. ProgramWindow::start comes first: it brings up the server, then the program, then
 * finds the window id that the title and screenshot calls rely on. Those calls poll, because the
 * window follows the program's start and its input with a delay.
 */
#include "tests/window/support/program_window.h"

#include <chrono>
#include <map>
#include <thread>

#include "platform/host/adapter/adapter.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Compares squared distances in RGB, so a shade blended by scaling still gets a number. On a tie
// the lower number wins, as only a strictly smaller distance replaces the best; -1 means nothing
// has been compared yet.
int nearestColour(Rgb rgb) {
    int best = 0;
    long bestDistance = -1;
    for (int c = 0; c < 16; ++c) {
        uint32_t v = host::egaPalette[c];
        long dr = rgb.r - static_cast<int>((v >> 16) & 0xFF);
        long dg = rgb.g - static_cast<int>((v >> 8) & 0xFF);
        long db = rgb.b - static_cast<int>(v & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<Expectation> textPixels(const std::string& text, int row, int column,
                                    const uint8_t* glyphs, int height, int foreground,
                                    int background, int cellWidth) {
    std::vector<Expectation> e;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast to uint8_t comes first because char may be signed: a character above 127 would
        // otherwise index before the table. With height 14, 'A' (65) starts at byte 910.
        const uint8_t* glyph = glyphs + static_cast<size_t>(static_cast<uint8_t>(text[i])) * height;
        const int left = cellWidth * (column + static_cast<int>(i));
        // Row 20 of 14-line cells covers y 280 to 293.
        for (int line = 0; line < height; ++line)
            for (int bit = 0; bit < cellWidth; ++bit)
                e.push_back({left + bit, height * row + line,
                             bit < 8 && (glyph[line] & (0x80 >> bit)) ? foreground : background});
    }
    return e;
}

// The expectations whose four neighbours, where expected too, have their
// colour: a window that scales by a fraction mixes the pixels at edges.
std::vector<Expectation> interiorPixels(const std::vector<Expectation>& all) {
    // Looked up by position, since the list may hold the pixels in any order.
    std::map<std::pair<int, int>, int> colours;
    for (const Expectation& e : all) colours[{e.x, e.y}] = e.colour;
    std::vector<Expectation> inside;
    for (const Expectation& e : all) {
        bool same = true;
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            auto it = colours.find({e.x + dx, e.y + dy});
            // A neighbour that is not in the list does not count against the pixel, so those on
            // the outer border of a text stay unless an expected neighbour differs.
            if (it != colours.end() && it->second != e.colour) same = false;
        }
        if (same) inside.push_back(e);
    }
    return inside;
}

int mismatches(const RgbImage& window, ScreenSize screen, const std::vector<Expectation>& expected,
               std::string* report) {
    int count = 0;
    for (const Expectation& e : expected) {
        auto [wx, wy] =
            windowPoint(e.x, e.y, screen.width, screen.height, window.width, window.height);
        int shown = nearestColour(window.at(wx, wy));
        if (shown == e.colour) continue;
        // The count goes on past 8; only the description stops there, to keep a failure message
        // readable.
        if (++count <= 8)
            *report += "(" + std::to_string(e.x) + "," + std::to_string(e.y) + ") shows " +
                       std::to_string(shown) + " instead of " + std::to_string(e.colour) + "; ";
    }
    return count;
}

testing::AssertionResult ProgramWindow::start(const TempDir& dir, const std::string& program,
                                              const std::vector<std::string>& args,
                                              const std::string& title,
                                              const std::vector<std::string>& env) {
    // Only the address is kept, so `dir` must outlive this object; out() and err() read through it
    // and need start() to have run.
    dir_ = &dir;
    if (!server_.start()) return testing::AssertionFailure() << "Xvfb did not start";
    std::vector<std::string> argv{programPath(program).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // The display number is known only once the server is up, so the settings are built after it
    // starts.
    std::vector<std::string> settings{"DISPLAY=" + server_.display()};
    settings.insert(settings.end(), env.begin(), env.end());
    if (!program_.start(argv, cleanEnvironment(settings), dir / "out.txt", dir / "err.txt"))
        return testing::AssertionFailure() << "cannot start " << program;
    // The title goes into a regular expression anchored at both ends: GLYMORA finds "GLYMORA" and
    // "GLYMORA - EGA (8x14)", but not "*GLYMORA". With --sync xdotool waits for a match, here for
    // at most 20 seconds.
    CommandResult found = runXClient(
        server_.display(),
        {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "( - .*)?$"}, 20);
    // The first match is taken when several windows fit; no output leaves the id empty, which is
    // the failure tested next.
    windowId_ = found.out.substr(0, found.out.find('\n'));
    if (windowId_.empty())
        return testing::AssertionFailure()
               << "no " << title << " window; " << program << " wrote: " << err();
    return testing::AssertionSuccess();
}

// Returns the last title seen even when it never matched, so that the caller's comparison can
// print it.
std::string ProgramWindow::waitForTitle(const std::string& title) {
    std::string shown;
    for (int tries = 0; tries < 100; ++tries) {
        shown = runXClient(server_.display(), {"xdotool", "getwindowname", windowId_}).out;
        if (!shown.empty() && shown.back() == '\n') shown.pop_back();
        if (shown == title) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return shown;
}

int ProgramWindow::xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return runXClient(server_.display(), args).status;
}

testing::AssertionResult ProgramWindow::waitForScreen(ScreenSize screen,
                                                      const std::vector<Expectation>& expected,
                                                      const std::string& name) {
    RgbImage shot;
    std::string report;
    // Stays -1 until a screenshot has been compared, so a window that could never be captured
    // counts as a failure and not as a match.
    int wrong = -1;
    auto deadline = Clock::now() + std::chrono::seconds(15);
    do {
        // A program that has ended will draw nothing more, so the rest of the 15 seconds is not
        // waited out.
        if (!program_.running()) break;
        report.clear();
        if (screenshot(server_.display(), windowId_, &shot) && shot.width > 0)
            wrong = mismatches(shot, screen, expected, &report);
        if (wrong == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < deadline);
    const auto png = std::filesystem::path(GLYM_BUILD_DIR) / ("window-" + name + ".png");
    // Written on success as well as on failure, provided that a screenshot was taken.
    if (shot.width > 0) writePng(shot, png);
    if (wrong == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << name << " not shown (" << shot.width << "x" << shot.height << " window, see " << png
           << "): " << report << (program_.running() ? "" : " the program ended: " + err());
}
