// A small fixture for the editor's tests: a VGA in mode 10h with page 1
// shown, a fresh workspace with the editor's glyph store, and helpers that
// read the screen back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/host/adapter/adapter_testing.h"

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // Queues keys as readKey gives them (0 then the scan code for extended keys).
    static void keys(std::initializer_list<uint8_t> codes);
    static void typeText(const std::string& text);
    // A pixel of page 1, the working screen.
    static uint8_t pixel(int x, int y) { return host::pagePixel(1, x, y); }
    // The characters of `length` cells from (row, column), read back from the
    // pixels by matching them against the adapter's 8x14 set. An empty cell
    // reads as a blank, a cell that matches nothing as '?'.
    static std::string textAt(int row, int column, int length, int page = 1);
    // The colour of the lit pixels of a cell (0 for an empty cell).
    static uint8_t cellColour(int row, int column, int page = 1);
    // Sets every row of every glyph in the store to a value made from its
    // character code and row, so moved or lost rows show.
    static void fillStorePattern();
    // Puts the browser's selection on character ch (selectedChar, boxX, boxY).
    static void select(int ch);
    // True when every pixel of the selection box outline around character ch
    // has the colour.
    static bool boxIs(int ch, uint8_t colour);

    uint8_t store[editorStoreBytes] = {};
    GlyphStore model = storeOver(store);
};

// A file's bytes (empty when it cannot be read), and a file written whole.
std::string readFile(const std::string& name);
void writeFile(const std::string& name, const std::string& content);

// A fresh directory under the system's temp folder that is the working
// directory while the object lives, so that tests use short relative file
// names; it is removed with everything in it when the object goes.
class TempWorkDir {
  public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;
    const std::string& path() const { return path_; }
    // The names in the directory, sorted.
    std::vector<std::string> names() const;

  private:
    std::string path_;
    std::string previous_;
};

// While the object lives, the process may write no more than `bytes` bytes to
// any file: longer writes fail (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    unsigned long savedSoft_;
    void (*savedHandler_)(int);
};
