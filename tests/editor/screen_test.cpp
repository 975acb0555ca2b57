// The screen primitives, checked on the emulated adapter's pages.
#include "editor/screen.h"

#include <set>
#include <utility>
#include <vector>

#include "platform/bios.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using Point = std::pair<int, int>;

// The lit pixels of page 1 inside a small window at the top-left corner.
std::set<Point> litPixels(int width = 40, int height = 40) {
    // Only lit or unlit is kept, not the colour, and pixels outside the window go unseen, so what
    // a test draws must stay below 40 both ways.
    std::set<Point> lit;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (host::pagePixel(1, x, y) != 0) lit.insert({x, y});
    return lit;
}

// The ends in the order drawLine gets them, and the pixels it must light; these are compared as a
// set, so their order is free.
struct LineCase {
    int x1, y1, x2, y2;
    std::vector<Point> pixels;
};

// Direction matters where a line passes halfway between two rows. From 0,0 to 4,1 the pixel at x 2
// is in row 1, but from 4,1 to 0,0 it is in row 0: the step comes at the tie, seen from the
// starting end.
const LineCase lineCases[] = {
    {5, 5, 5, 5, {{5, 5}}},
    {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {3, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
    {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
    {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
    {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
    {2, 0, 0, 2, {{2, 0}, {1, 1}, {0, 2}}},
    {0, 6, 0, 2, {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}},
    {10,
     4,
     0,
     0,
     {{10, 4}, {9, 4}, {8, 3}, {7, 3}, {6, 2}, {5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
};

class ScreenTest : public EditorTest {};

TEST_F(ScreenTest, DrawLinePlotsExactlyTheErrorTermPixels) {
    for (const LineCase& c : lineCases) {
        // Setting the mode blanks the pages, so the pixels of the case before do not count in this
        // one.
        setVideoMode(videoModeEga640x350);
        drawLine(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
                 static_cast<int16_t>(c.y2), colourCyan);
        std::set<Point> expected(c.pixels.begin(), c.pixels.end());
        EXPECT_EQ(litPixels(), expected)
            << "line " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        for (const Point& p : c.pixels) EXPECT_EQ(pixel(p.first, p.second), colourCyan);
    }
}

TEST_F(ScreenTest, DrawFrameOutlinesAndColourZeroErasesIt) {
    drawFrame(3, 2, 9, 7, colourLightGrey);
    std::set<Point> expected;
    for (int x = 3; x <= 9; ++x) expected.insert({x, 2}), expected.insert({x, 7});
    for (int y = 2; y <= 7; ++y) expected.insert({3, y}), expected.insert({9, y});
    EXPECT_EQ(litPixels(), expected);
    for (const Point& p : expected) EXPECT_EQ(pixel(p.first, p.second), colourLightGrey);

    // Black has to replace the old pixels: combining colour 0 with them by OR or XOR would leave
    // the grey frame standing.
    drawFrame(3, 2, 9, 7, colourBlack);
    EXPECT_TRUE(litPixels().empty());
}

TEST_F(ScreenTest, OutlineEditCellFramesTheGridCell) {
    struct Case {
        // left and top are 16 + 8 * column and 28 + 14 * row: column 7, row 15 gives 72 and 238.
        int column, row, left, top;
    };
    for (Case c : {Case{0, 0, 16, 28}, Case{7, 15, 72, 238}, Case{3, 5, 40, 98}}) {
        setVideoMode(videoModeEga640x350);
        outlineEditCell(static_cast<int16_t>(c.column), static_cast<int16_t>(c.row));
        int lit = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) lit += pixel(x, y) != 0;
        // The outline is 9 pixels wide and 15 high, one more each way than the step between cells.
        // Two sides of 9 and two of 13, the corners being counted already, make 44; counted over
        // the whole screen, this rules out stray pixels.
        EXPECT_EQ(lit, 2 * 9 + 2 * 13) << c.column << "," << c.row;
        for (int x = c.left; x <= c.left + 8; ++x) {
            EXPECT_EQ(pixel(x, c.top), colourLightGrey);
            EXPECT_EQ(pixel(x, c.top + 14), colourLightGrey);
        }
        for (int y = c.top; y <= c.top + 14; ++y) {
            EXPECT_EQ(pixel(c.left, y), colourLightGrey);
            EXPECT_EQ(pixel(c.left + 8, y), colourLightGrey);
        }
    }
}

TEST_F(ScreenTest, WriteTextWritesCellsAndAdvancesTheCursor) {
    setCursor(3, 10, workPage);
    writeText("Hi!", colourGreen, workPage);
    EXPECT_EQ(textAt(3, 10, 4), "Hi! ");
    EXPECT_EQ(cellColour(3, 10), colourGreen);
    int row, column;
    host::pageCursor(1, &row, &column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 13);
}

TEST_F(ScreenTest, EmptyTextLeavesScreenAndCursorAlone) {
    setCursor(7, 40, workPage);
    writeText("", colourWhite, workPage);
    int row, column;
    host::pageCursor(1, &row, &column);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 40);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(pixel(x, y), 0);
}

TEST_F(ScreenTest, TextReachingColumn79WrapsToTheNextRow) {
    // Columns 78 and 79 take a and b; c goes to column 0 of row 6, which leaves the cursor at
    // column 1.
    setCursor(5, 78, workPage);
    writeText("abc", colourLightGrey, workPage);
    EXPECT_EQ(textAt(5, 78, 2), "ab");
    EXPECT_EQ(textAt(6, 0, 2), "c ");
    int row, column;
    host::pageCursor(1, &row, &column);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(column, 1);
}

TEST_F(ScreenTest, BlanksClearTheirCellsInAnyColour) {
    // The row is filled first so that the blanks have lit pixels to clear; writing only a glyph's
    // lit pixels would leave the # signs.
    setCursor(20, 0, workPage);
    writeText("################################################################################",
              colourWhite, workPage);
    // The 76 blanks cover columns 2 to 77, so two # signs stay at each end and the cursor stops at
    // 78.
    setCursor(20, 2, workPage);
    writeText("                                                                            ",
              colourLightGrey, workPage);
    EXPECT_EQ(textAt(20, 0, 80), "##" + std::string(76, ' ') + "##");
    int row, column;
    host::pageCursor(1, &row, &column);
    EXPECT_EQ(row, 20);
    EXPECT_EQ(column, 78);
}

TEST_F(ScreenTest, TextOnTheHiddenPageStaysOffTheScreen) {
    // Page 1 is displayed, so writing to page 0 must not change this picture.
    host::IndexedImage before = host::renderDisplayedScreen();
    setCursor(18, 34, titlePage);
    writeText("Version 3.0", colourLightBlue, titlePage);
    EXPECT_EQ(host::renderDisplayedScreen().pixels, before.pixels);
    EXPECT_EQ(textAt(18, 34, 11, 0), "Version 3.0");
    EXPECT_EQ(textAt(18, 34, 11, 1), std::string(11, ' '));
    // Each page keeps its own cursor.
    int row, column;
    host::pageCursor(1, &row, &column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
}

}  // namespace
