/*
 * Puts the emulated adapter and the global workspace into a known state before each test, feeds
 * the key queue, and turns page pixels back into characters and colours. The workspace points at
 * the glyph store inside the test object, so that pointer holds only while the test lives. Two
 * further classes change state of the whole process, the working directory and the file size
 * limit, and put it back when they go, so objects of one class must end in reverse order.
 */
#include "tests/editor/support/editor_fixture.h"

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/browser.h"
#include "editor/help_area.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/host/adapter/rom_fonts.h"

void EditorTest::SetUp() {
    host::resetAdapter(host::AdapterKind::vga);
    // Running out of keys ends the whole test process, so the queued keys must carry the editor
    // through to its exit.
    host::setKeysExhaustedHandler([] {
        std::fprintf(stderr, "test asked for a key beyond those it queued\n");
        std::abort();
    });
    setVideoMode(videoModeEga640x350);
    // This follows the mode set, which goes back to page 0.
    setDisplayPage(workPage);
    std::memset(&workspace, 0, sizeof workspace);
    workspace.glyphStore = &model;
    workspace.charHeight = 14;
    workspace.adapterClass = adapterVgaColour;
    workspace.boxX = 105;
    workspace.boxY = 6;
    workspace.selectedChar = 0;
    // The browser's legend is the one in use, as when the editor starts.
    useLegend(browserLegend);
}

// Sets the state without drawing. The grid has 33 characters a row, 16 pixels apart, in rows 20
// apart: character 70 is in column 4 of row 2, so its box is at 169, 46.
void EditorTest::select(int ch) {
    workspace.selectedChar = static_cast<int16_t>(ch);
    workspace.boxX = static_cast<int16_t>(105 + 16 * (ch % 33));
    workspace.boxY = static_cast<int16_t>(6 + 20 * (ch / 33));
}

bool EditorTest::boxIs(int ch, uint8_t colour) {
    const int x = 105 + 16 * (ch % 33), y = 6 + 20 * (ch / 33);
    for (int i = 0; i <= 12; ++i)
        if (pixel(x + i, y) != colour || pixel(x + i, y + 19) != colour) return false;
    for (int j = 0; j <= 19; ++j)
        if (pixel(x, y + j) != colour || pixel(x + 12, y + j) != colour) return false;
    return true;
}

std::string readFile(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    // With nothing to copy this sets the stream's failbit, but str() still gives an empty string.
    s << f.rdbuf();
    return s.str();
}

void writeFile(const std::string& name, const std::string& content) {
    std::ofstream f(name, std::ios::binary);
    f << content;
}

void EditorTest::keys(std::initializer_list<uint8_t> codes) {
    for (uint8_t c : codes) host::pushKey(c);
}

void EditorTest::typeText(const std::string& text) {
    for (char c : text) host::pushKey(static_cast<uint8_t>(c));
}

std::string EditorTest::textAt(int row, int column, int length, int page) {
    std::string out;
    for (int k = 0; k < length; ++k) {
        uint8_t rows[14];
        for (int y = 0; y < 14; ++y) {
            uint8_t bits = 0;
            for (int x = 0; x < 8; ++x)
                if (host::pagePixel(page, 8 * (column + k) + x, 14 * row + y) != 0)
                    bits |= static_cast<uint8_t>(0x80 >> x);
            rows[y] = bits;
        }
        char found = '?';
        bool empty = true;
        for (uint8_t b : rows) empty = empty && b == 0;
        if (empty) {
            found = ' ';
        } else {
            // The lowest matching code wins, so a character whose glyph repeats that of a lower
            // code reads back as the lower one.
            for (int c = 1; c < 256; ++c) {
                if (std::memcmp(rows, host::romFont8x14 + 14 * c, 14) == 0) {
                    found = static_cast<char>(c);
                    break;
                }
            }
        }
        out += found;
    }
    return out;
}

uint8_t EditorTest::cellColour(int row, int column, int page) {
    // The first lit pixel from the top decides; further colours in the cell go unnoticed.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t p = host::pagePixel(page, 8 * column + x, 14 * row + y);
            if (p != 0) return p;
        }
    return 0;
}

void EditorTest::fillStorePattern() {
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < glyphStoreRows; ++r)
            *glyphRow(c, r) = static_cast<uint8_t>(c * 7 + r * 31 + 1);
}

TempWorkDir::TempWorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glymora-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name. On failure both
    // members stay empty, which tells the destructor to do nothing.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temp directory";
        return;
    }
    path_ = pattern;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempWorkDir::~TempWorkDir() {
    // The error_code overloads keep a failed clean-up from throwing out of the destructor.
    std::error_code ec;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempWorkDir::names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        out.push_back(entry.path().filename().string());
    // A directory is listed in no particular order.
    std::sort(out.begin(), out.end());
    return out;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    savedHandler_ = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    savedSoft_ = limit.rlim_cur;
    // Only the soft limit is lowered; the hard one stays, so the destructor may raise it again
    // without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    // The limit goes back before the signal handler, so no write meets the low limit with the
    // signal active again.
    limit.rlim_cur = savedSoft_;
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, savedHandler_);
}
