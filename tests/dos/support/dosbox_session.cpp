/*
 * Runs DOS programs in DOSBox for the host's tests and turns the screens they dump into pixels to
 * compare. runInDosBox writes one batch file for all its cases, runs it in a single DOSBox session
 * and collects each case's exit status and output from the case's folder. dosMissing belongs
 * before it, as copying a program that was not built throws. readDosScreen decodes a dump: mode
 * 10h gives pixels at once, while a text screen gives cells and fonts, which dosTextPixels then
 * draws.
 */
#include "tests/dos/support/dosbox_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/support/run_program.h"
#include "tests/window/support/x_display.h"

namespace {

// dosMissing looks for these and runInDosBox copies them into the C: root, so a program that a
// case names must be listed here to be found there.
const char* const programs[] = {"GLYMORA.COM",  "GLYMLOAD.COM", "ROMDUMP.COM", "DRAWCHK.COM",
                                "BRKSTATE.COM", "PANELBEN.COM", "DOSREF.COM",  "FONTPROG.COM",
                                "MODESET.COM",  "HOOK10.COM",   "MOUSECHK.COM", "GLYMPSF.COM"};
// One limit for the whole batch, not for each case.
constexpr int dosboxTimeoutSeconds = 240;
constexpr int largestStatus = 4;  // statuses 0 to 3 are told apart, 4 means "4 or more"

// Expects bare newlines: a carriage return already in the text would be doubled.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Records the exit status with a GOTO ladder: IF ERRORLEVEL is true for the
// status and every lower one, and a redirection on a false IF still creates
// its file, so each status jumps to a label of its own.
std::string recordStatus(const std::string& file, const std::string& tag) {
    // The tests run downwards because IF ERRORLEVEL n holds for n and above. With status 2, the
    // tests for 4 and 3 fail and the one for 2 jumps to the label ending in S2. The tag keeps
    // labels apart, since all cases share one batch file.
    std::string s;
    for (int n = largestStatus; n >= 1; --n)
        s += "IF ERRORLEVEL " + std::to_string(n) + " GOTO " + tag + "S" + std::to_string(n) + "\n";
    s += "ECHO 0 >" + file + "\nGOTO " + tag + "E\n";
    for (int n = largestStatus; n >= 1; --n)
        s += ":" + tag + "S" + std::to_string(n) + "\nECHO " + std::to_string(n) + " >" + file +
             "\nGOTO " + tag + "E\n";
    s += ":" + tag + "E\n";
    return s;
}

}  // namespace

std::filesystem::path dosBuildDir() {
    // The environment variable wins over the compiled-in directory, even when it is set but empty.
    const char* dir = std::getenv("GLYM_DOS_BUILD_DIR");
    return dir ? dir : GLYM_DOS_BUILD_DIR;
}

// An empty result means that everything needed is there; otherwise it is the first thing found
// missing.
std::string dosMissing() {
    if (findOnPath("dosbox").empty()) return "dosbox is not installed";
    for (const char* p : programs)
        if (!std::filesystem::exists(dosBuildDir() / p))
            return (dosBuildDir() / p).string() + " is not built";
    return {};
}

// On false the screen may be partly filled: mode and page are stored before the length is checked.
bool readDosScreen(const std::filesystem::path& path, DosScreen* screen) {
    const std::string d = readFile(path);
    if (d.size() < 10 || d.compare(0, 8, "GLYMSCR1") != 0) return false;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(d[i]); };
    screen->mode = byte(8);
    screen->page = byte(9);
    if (screen->mode == 0x10) {
        // 350 lines of 80 bytes; the four planes follow the 10-byte header one after another.
        constexpr size_t plane = 28000;
        if (d.size() != 10 + 4 * plane) return false;
        host::IndexedImage& image = screen->pixels;
        image.width = 640;
        image.height = 350;
        image.pixels.assign(640 * 350, 0);
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) {
                // Pixel (10, 2) is in byte 161 of each plane under mask 0x20; set in planes 0 and
                // 3 alone, it gets colour 9.
                const size_t at = static_cast<size_t>(y) * 80 + x / 8;
                const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
                uint8_t colour = 0;
                for (int p = 0; p < 4; ++p)
                    if (byte(10 + p * plane + at) & bit) colour |= static_cast<uint8_t>(1 << p);
                image.pixels[static_cast<size_t>(y) * 640 + x] = colour;
            }
        return true;
    }
    if (d.size() < 19) return false;
    screen->rows = byte(10);
    screen->charHeight = byte(11);
    screen->columns = byte(12);
    screen->dots = byte(13);
    screen->blinks = byte(14) != 0;
    screen->cursorStart = byte(15);
    screen->cursorEnd = byte(16);
    // High byte first; dosTextPixels takes it as a cell index, row times columns plus column.
    screen->cursorAt = byte(17) << 8 | byte(18);
    const size_t cells = static_cast<size_t>(screen->rows) * screen->columns * 2;
    // The length must match exactly: 80 by 25 cells make 19 + 4000 + 16384 + 1 = 20404 bytes, the
    // last being the character map select.
    if (d.size() != 19 + cells + 2 * 8192 + 1) return false;
    const auto font = d.begin() + 19 + static_cast<long>(cells);
    screen->cells.assign(d.begin() + 19, font);
    screen->font.assign(font, font + 8192);
    screen->secondFont.assign(font + 8192, font + 2 * 8192);
    screen->characterMaps = byte(d.size() - 1);
    return true;
}

host::IndexedImage dosTextPixels(const DosScreen& s, int scanLines) {
    // Screens narrower than 80 columns have each dot drawn twice across.
    const int scale = s.columns < 80 ? 2 : 1;
    host::IndexedImage image;
    image.width = s.columns * s.dots * scale;
    image.height = scanLines;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    // A row that does not fit whole into scanLines is left out, and its pixels stay 0.
    for (int row = 0; row < s.rows && (row + 1) * s.charHeight <= scanLines; ++row)
        for (int line = 0; line < s.charHeight; ++line)
            for (int column = 0; column < s.columns; ++column) {
                const size_t at = (static_cast<size_t>(row) * s.columns + column) * 2;
                const uint8_t character = s.cells[at], attribute = s.cells[at + 1];
                const uint8_t ink = attribute & 0x0F;
                // With blinking on, bit 7 is no part of the paper colour: attribute 0x9F gives
                // paper 1, and 9 with blinking off.
                const uint8_t paper = (attribute >> 4) & (s.blinks ? 0x07 : 0x0F);
                const bool cursor = (s.cursorStart & 0x20) == 0 &&
                                    row * s.columns + column == s.cursorAt &&
                                    line >= (s.cursorStart & 0x1F) && line <= (s.cursorEnd & 0x1F);
                // The character map select picks the block by the intensity
                // bit: map A (bits 5, 3, 2) where it is set, map B (4, 1, 0)
                // where it is not; the dump holds blocks 0 and 1.
                const int map = attribute & 0x08
                                    ? (s.characterMaps >> 2 & 3) | (s.characterMaps >> 3 & 4)
                                    : (s.characterMaps & 3) | (s.characterMaps >> 2 & 4);
                // With characterMaps 0x04, intense characters get map 1 and so the second font,
                // the others map 0 and the first.
                const std::vector<uint8_t>& block = map == 1 ? s.secondFont : s.font;
                // Each character takes 32 bytes in a font block, however few lines are shown.
                const uint8_t bits = block[character * 32 + line];
                for (int x = 0; x < s.dots; ++x) {
                    // The ninth dot is paper except in characters 0xC0 to 0xDF, which repeat their
                    // eighth dot so that line drawings join up. The cursor fills all dots of its
                    // lines.
                    const bool lit =
                        cursor || (x < 8 ? (bits & (0x80 >> x)) != 0
                                         : character >= 0xC0 && character <= 0xDF && (bits & 1));
                    for (int k = 0; k < scale; ++k)
                        image.pixels[static_cast<size_t>(row * s.charHeight + line) * image.width +
                                     (column * s.dots + x) * scale + k] = lit ? ink : paper;
                }
            }
    return image;
}

std::vector<DosResult> runInDosBox(const std::filesystem::path& root, const std::string& machine,
                                   const std::vector<DosCase>& cases) {
    std::filesystem::create_directories(root);
    for (const char* p : programs)
        std::filesystem::copy_file(dosBuildDir() / p, root / p,
                                   std::filesystem::copy_options::overwrite_existing);
    std::string batch = "@ECHO OFF\nROMDUMP ROMFONTS.BIN\n";
    std::vector<DosResult> results;
    for (size_t i = 0; i < cases.size(); ++i) {
        const DosCase& c = cases[i];
        const auto folder = root / c.folder;
        std::filesystem::create_directories(folder);
        for (const auto& [name, content] : c.files) writeFile(folder / name, content);
        std::string keys(c.keys.begin(), c.keys.end());
        writeFile(folder / "KEYS.BIN", keys);
        batch += "CD \\" + c.folder + "\n";
        // The empty SET clears the variable, so that a case without scripted keys does not inherit
        // them from the case before.
        batch += c.scripted ? "SET GLYM_KEYS=KEYS.BIN\n" : "SET GLYM_KEYS=\n";
        batch += "SET GLYM_SCREEN=SCREEN.SCR\n";
        // Runs in the same session, so a program it leaves resident is still there for the case's
        // program and for later cases.
        if (!c.before.empty()) batch += c.before + "\n";
        batch +=
            "C:\\" + c.program + " " + c.arguments + (c.captureOutput ? " >OUT.TXT" : "") + "\n";
        // Has to follow the program directly, before another command can change the error level.
        batch += recordStatus("STATUS.TXT", "C" + std::to_string(i));
        batch += "CD \\\n";
        // Pushed in the order of the cases; -1 remains where no status is read back.
        results.push_back({-1, {}, folder});
    }
    batch += "SET GLYM_KEYS=\nSET GLYM_SCREEN=\n";
    writeFile(root / "RUN.BAT", crlf(batch));
    // CALL brings control back from RUN.BAT, so that the exit after it ends DOSBox.
    writeFile(root / "dosbox.conf", "[sdl]\noutput=surface\n[dosbox]\nmachine=" + machine +
                                        "\nmemsize=4\n[cpu]\ncore=dynamic\ncycles=fixed 200000\n"
                                        "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n"
                                        "tandy=off\n[autoexec]\nmount c \"" +
                                        root.string() + "\"\nc:\nCALL RUN.BAT\nexit\n");
    ProgramRun run = runProgram(
        findOnPath("dosbox"), {"-conf", (root / "dosbox.conf").string(), "-exit"},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", root.string()}}, root,
        dosboxTimeoutSeconds);
    // A failed run is reported without stopping here, so the results of the cases that did finish
    // are still gathered.
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    for (DosResult& r : results) {
        const std::string status = readFile(r.folder / "STATUS.TXT");
        if (!status.empty()) r.exitStatus = std::atoi(status.c_str());
        for (char c : readFile(r.folder / "OUT.TXT"))
            if (c != '\r') r.out += c;
    }
    return results;
}
