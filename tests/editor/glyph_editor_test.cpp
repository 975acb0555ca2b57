#include "editor/glyph_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/edit_grid.h"
#include "editor/glyph_transforms.h"
#include "editor/history.h"
#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"
#include "platform/host/adapter/frontend.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using Rows = std::array<uint8_t, glyphStoreRows>;

// Arrow keys arrive as two codes, the prefix and then the scan code. Plain arrays let pushArrow
// demand exactly two bytes at compile time.
constexpr uint8_t up[] = {keyExtended, scanUp};
constexpr uint8_t down[] = {keyExtended, scanDown};
constexpr uint8_t left[] = {keyExtended, scanLeft};
constexpr uint8_t right[] = {keyExtended, scanRight};

// Top-left corner of the outline of grid cell (column, row).
int cellX(int column) {
    // Neighbouring cells share a line: column 1 starts at x 24, which is also the right edge of
    // column 0. Column 7 starts at 72 and closes the grid at 80.
    return 16 + 8 * column;
}
int cellY(int row) {
    // Rows are 14 pixels apart and share their lines as well, so row 15 runs from y 238 to 252.
    return 28 + 14 * row;
}

// Adds glyph and grid helpers to the editor fixture. They work on workspace.selectedChar at the
// time of the call, so selecting another character redirects them.
class GlyphEditorTest : public EditorTest {
  protected:
    void setRows(const Rows& rows) {
        // Writes all the stored rows, including those beyond charHeight, so that a test can tell
        // whether an edit touched hidden rows.
        for (int r = 0; r < glyphStoreRows; ++r) *glyphRow(workspace.selectedChar, r) = rows[r];
    }
    Rows rows() const {
        Rows out{};
        for (int r = 0; r < glyphStoreRows; ++r) out[r] = *glyphRow(workspace.selectedChar, r);
        return out;
    }
    static void push(const std::vector<uint8_t>& codes) { host::pushKeys(codes); }
    static void pushArrow(const uint8_t (&arrow)[2], int times = 1) {
        // Each press is pushed as a whole pair, so that a prefix is never parted from its scan
        // code.
        for (int k = 0; k < times; ++k) push({arrow[0], arrow[1]});
    }
    // Runs the editor as the main loop does: the grid first, then the editor.
    static void runEditor() {
        drawEditGrid();
        editGlyph();
        // Codes left in the queue would also be taken by the next run in the same test and falsify
        // it.
        EXPECT_EQ(host::keysQueued(), 0u) << "the editor ended before its keys were used up";
    }

    // Whether cell (column, row) shows a set pixel, judged by an interior
    // pixel that neither the outline nor the cursor's cross covers.
    static bool cellLit(int column, int row) {
        // The outline lies at offsets 0, 8 and 14. The cross uses row offset 7 and column offset
        // 4, so offset (2, 2) belongs to the cell's fill alone.
        return pixel(cellX(column) + 2, cellY(row) + 2) != 0;
    }

    // Checks that the grid shows rows 0..charHeight-1 of the selected glyph.
    void expectGridShowsGlyph() {
        for (int j = 0; j < workspace.charHeight; ++j)
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ(cellLit(i, j), (rows()[j] & (0x80 >> i)) != 0)
                    << "cell column " << i << " row " << j;
    }

    // Checks the glyph's panel slot against the store.
    void expectSlotShowsGlyph() {
        // The glyph starts 3 pixels right of and 2 below the box corner. Clear pixels are drawn in
        // colour 7 and not 0, so a slot that was never drawn can be told from one showing an empty
        // glyph.
        const int x = workspace.boxX + 3;
        const int y = workspace.boxY + 2;
        for (int j = 0; j < workspace.charHeight; ++j)
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ(pixel(x + i, y + j), (rows()[j] & (0x80 >> i)) ? 15 : 7)
                    << "slot pixel " << i << "," << j;
    }

    // Checks that the only cursor pixels (colours 4 and 12) in the grid area
    // form the cursor at (column, row) in `colour`, outline and cross whole.
    static void expectCursorAt(int column, int row, uint8_t colour) {
        const int x0 = cellX(column);
        const int y0 = cellY(row);
        // For cell (0, 0) the outline spans x 16 to 24 and y 28 to 42, the bar runs from x 18 to
        // 22 at y 35, and the upright from y 30 to 40 at x 20.
        auto inCursor = [&](int x, int y) {
            bool outline = (x >= x0 && x <= x0 + 8 && (y == y0 || y == y0 + 14)) ||
                           (y >= y0 && y <= y0 + 14 && (x == x0 || x == x0 + 8));
            bool across = y == y0 + 7 && x >= x0 + 2 && x <= x0 + 6;
            bool upright = x == x0 + 4 && y >= y0 + 2 && y <= y0 + 12;
            return outline || across || upright;
        };
        // The scan reaches past the grid on each side, so remains of a cursor drawn outside it are
        // found too.
        for (int y = 4; y <= 266; ++y)
            for (int x = 0; x <= 97; ++x) {
                const uint8_t p = pixel(x, y);
                if (inCursor(x, y))
                    ASSERT_EQ(p, colour) << "cursor pixel " << x << "," << y;
                else
                    ASSERT_TRUE(p != colourRed && p != colourLightRed)
                        << "stray cursor pixel " << x << "," << y;
            }
    }
};

struct OperationCase {
    // Also becomes the end of the test's name, so it has to be unique and free of spaces and
    // punctuation.
    const char* name;
    int height;
    std::vector<uint8_t> keys;  // before the final Esc
    Rows before;
    Rows after;
    bool edits = true;  // whether the glyph's slot gets redrawn
};

// The sixteen rows are distinct and nonzero, so a row that was shifted, lost or cleared by mistake
// cannot pass for its neighbour.
constexpr Rows sample = {0x01, 0x12, 0xC0, 0x81, 0x3C, 0x42, 0x7E, 0x18,
                         0x24, 0x99, 0x0F, 0xF0, 0x55, 0xAA, 0xE7, 0x5A};

// GoogleTest finds this through the argument's namespace and prints the name in place of the raw
// bytes.
void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<uint8_t> sequence(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Vector forms of the arrows, for use in sequence. They have to stand above operationCases, whose
// initialiser copies them at start-up in order of definition.
const std::vector<uint8_t> kRight = {keyExtended, scanRight};
const std::vector<uint8_t> kDown = {keyExtended, scanDown};

// Rows at or beyond the height must survive each operation. Up at height 14 moves rows 1 to 13
// into 0 to 12 and clears row 13, while 0xE7 and 0x5A stay in rows 14 and 15. Two Rights and a
// Down lead to column 2 of row 1, so Space flips 0x80 >> 2 = 0x20 there. Height 15 has a middle
// row, 7, that a vertical flip leaves at 0x18. In the last case Esc and Enter codes follow the
// extended prefix and must not end the editor.
const OperationCase operationCases[] = {
    {"SpaceSetsPixel", 14, {keySpace}, {}, {0x80}},
    {"SpaceTwiceRestores", 14, {keySpace, keySpace}, sample, sample},
    {"SpaceAfterMoves",
     14,
     sequence({kRight, kRight, kDown, {keySpace}}),
     sample,
     {0x01, 0x12 ^ 0x20, 0xC0, 0x81, 0x3C, 0x42, 0x7E, 0x18, 0x24, 0x99, 0x0F, 0xF0, 0x55, 0xAA,
      0xE7, 0x5A}},
    {"InvertKeepsHiddenRows",
     8,
     {'I'},
     sample,
     {0xFE, 0xED, 0x3F, 0x7E, 0xC3, 0xBD, 0x81, 0xE7, 0x24, 0x99, 0x0F, 0xF0, 0x55, 0xAA, 0xE7,
      0x5A}},
    {"InvertTwiceRestores", 14, {'i', 'I'}, sample, sample},
    {"UpLosesRowZero",
     14,
     {'U'},
     sample,
     {0x12, 0xC0, 0x81, 0x3C, 0x42, 0x7E, 0x18, 0x24, 0x99, 0x0F, 0xF0, 0x55, 0xAA, 0x00, 0xE7,
      0x5A}},
    {"DownLosesLastRow",
     14,
     {'d'},
     sample,
     {0x00, 0x01, 0x12, 0xC0, 0x81, 0x3C, 0x42, 0x7E, 0x18, 0x24, 0x99, 0x0F, 0xF0, 0x55, 0xE7,
      0x5A}},
    {"ClearAtHeight8KeepsRows8To15",
     8,
     {'c'},
     sample,
     {0, 0, 0, 0, 0, 0, 0, 0, 0x24, 0x99, 0x0F, 0xF0, 0x55, 0xAA, 0xE7, 0x5A}},
    {"FlipVerticalHeight14",
     14,
     {'V'},
     sample,
     {0xAA, 0x55, 0xF0, 0x0F, 0x99, 0x24, 0x18, 0x7E, 0x42, 0x3C, 0x81, 0xC0, 0x12, 0x01, 0xE7,
      0x5A}},
    {"FlipVerticalHeight15KeepsMiddleRow",
     15,
     {'v'},
     sample,
     {0xE7, 0xAA, 0x55, 0xF0, 0x0F, 0x99, 0x24, 0x18, 0x7E, 0x42, 0x3C, 0x81, 0xC0, 0x12, 0x01,
      0x5A}},
    {"FlipHorizontal",
     16,
     {'h'},
     sample,
     {0x80, 0x48, 0x03, 0x81, 0x3C, 0x42, 0x7E, 0x18, 0x24, 0x99, 0xF0, 0x0F, 0xAA, 0x55, 0xE7,
      0x5A}},
    {"UnknownKeysChangeNothing",
     14,
     {'X', keyTab, keyExtended, scanF1, keyExtended, keyEsc, keyExtended, keyEnter, 'q'},
     sample,
     sample,
     false},
};

class GlyphOperationTest : public GlyphEditorTest,
                           public ::testing::WithParamInterface<OperationCase> {};

// The height is set before the run because grid, slot and operations depend on it. All sixteen
// rows are compared, not just the visible ones. A drawn slot has colour 7 or 15 at its first
// pixel, so 0 there proves that the ignored keys caused no redraw.
TEST_P(GlyphOperationTest, ChangesRowsAndRedrawsGridAndSlot) {
    const OperationCase& c = GetParam();
    select(65);
    workspace.charHeight = static_cast<int16_t>(c.height);
    setRows(c.before);
    push(c.keys);
    push({keyEsc});
    runEditor();
    EXPECT_EQ(rows(), c.after);
    expectGridShowsGlyph();
    if (c.edits) {
        expectSlotShowsGlyph();
    } else {
        EXPECT_EQ(pixel(workspace.boxX + 3, workspace.boxY + 2), 0)
            << "slot drawn without a change";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, GlyphOperationTest, ::testing::ValuesIn(operationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReverseBitsTest, MirrorsEveryByte) {
    EXPECT_EQ(reverseBits(0x01), 0x80);
    EXPECT_EQ(reverseBits(0x12), 0x48);
    EXPECT_EQ(reverseBits(0xC0), 0x03);
    EXPECT_EQ(reverseBits(0x81), 0x81);
    // Builds the expected value bit by bit, sending bit k to bit 7 - k: 0x12 has bits 1 and 4,
    // which become bits 6 and 3, or 0x48.
    for (int v = 0; v < 256; ++v) {
        uint8_t mirrored = 0;
        for (int k = 0; k < 8; ++k)
            if (v & (1 << k)) mirrored |= static_cast<uint8_t>(1 << (7 - k));
        ASSERT_EQ(reverseBits(static_cast<uint8_t>(v)), mirrored) << "value " << v;
    }
}

TEST_F(GlyphEditorTest, CursorColourFollowsThePixelUnderIt) {
    select(65);
    // 0x40 is the bit of column 1, one step right of where the cursor starts.
    setRows({0x40});
    // Starts on a clear pixel, moves onto the set one.
    pushArrow(right);
    push({keyEsc});
    runEditor();
    // Red marks the cursor over a set pixel, light red over a clear one.
    expectCursorAt(1, 0, colourRed);

    // Space on the set pixel clears it; the cursor turns light red there.
    pushArrow(right);
    // The second run begins at the top left again, hence the Right before this Space.
    push({keySpace, keyEsc});
    runEditor();
    EXPECT_EQ(rows()[0], 0);
    expectCursorAt(1, 0, colourLightRed);
}

TEST_F(GlyphEditorTest, SpaceOnSetPixelLeavesGreyOutlinedBlackCell) {
    select(65);
    setRows({0x80});
    push({keySpace});
    // Moves the cursor away, as its cross would otherwise cover the inside of the cell under test.
    pushArrow(right);
    push({keyEsc});
    runEditor();
    EXPECT_EQ(rows()[0], 0);
    for (int y = cellY(0) + 1; y < cellY(1); ++y)
        for (int x = cellX(0) + 1; x < cellX(1); ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(pixel(cellX(0), cellY(0) + 5), colourLightGrey);
    EXPECT_EQ(pixel(cellX(0) + 4, cellY(0)), colourLightGrey);
    // The slot must follow the edit too: its first pixel is back to the background colour.
    EXPECT_EQ(pixel(workspace.boxX + 3, workspace.boxY + 2), colourLightGrey);
    expectCursorAt(1, 0, colourLightRed);
}

// The presses are queued in the order down, right, up, left; column and row name the cell where
// the cursor must end.
struct BoundCase {
    int height;
    int downs, rights, ups, lefts;
    int column, row;
};

TEST_F(GlyphEditorTest, CursorStaysWithinTheGrid) {
    // Presses beyond an edge are dropped, neither wrapping nor adding up. At height 16, twenty
    // Downs and Rights stop at (7, 15), so a single Up and Left lead at once to (6, 14).
    const BoundCase cases[] = {
        {8, 20, 20, 0, 0, 7, 7},   {16, 20, 20, 0, 0, 7, 15}, {14, 3, 2, 20, 20, 0, 0},
        {14, 0, 0, 1, 1, 0, 0},    {8, 7, 7, 0, 0, 7, 7},     {8, 6, 6, 0, 0, 6, 6},
        {16, 20, 20, 1, 1, 6, 14},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "height " << c.height << " down " << c.downs << " right " << c.rights);
        // GoogleTest calls SetUp once per test, but these cases share one test, so each repeats it
        // by hand.
        SetUp();
        std::fill(std::begin(store), std::end(store), 0);
        select(65);
        workspace.charHeight = static_cast<int16_t>(c.height);
        pushArrow(down, c.downs);
        pushArrow(right, c.rights);
        pushArrow(up, c.ups);
        pushArrow(left, c.lefts);
        // Space marks the cell under the cursor, which makes the final position readable from the
        // store: column 7 gives 0x01 in its row.
        push({keySpace, keyEsc});
        runEditor();
        Rows expected{};
        expected[c.row] = static_cast<uint8_t>(0x80 >> c.column);
        EXPECT_EQ(rows(), expected);
        expectCursorAt(c.column, c.row, colourRed);
    }
}

TEST_F(GlyphEditorTest, ReentryStartsAtTopLeftAndEnterAlsoEnds) {
    select(65);
    pushArrow(right, 3);
    pushArrow(down, 5);
    push({keyEnter});
    runEditor();
    expectCursorAt(3, 5, colourLightRed);

    // No arrows this time. Had the cursor stayed at (3, 5), Space would have put 0x10 in row 5 and
    // left row 0 empty.
    push({keySpace, keyEsc});
    runEditor();
    EXPECT_EQ(rows()[0], 0x80);
    EXPECT_EQ(rows()[5], 0);
    expectCursorAt(0, 0, colourRed);
}

TEST_F(GlyphEditorTest, ShowsItsLegendInCyan) {
    select(65);
    push({keyEsc});
    runEditor();
    // Codes 0x18 to 0x1B are the arrows of the adapter's character set. The space behind each also
    // ends the hex escape, which would swallow a following hex digit.
    std::string first =
        " \x18 Up  \x19 Down  \x1B Left   \x1A Right  <Space> Toggle bit  I Invert  "
        "U Move up     ";
    std::string second =
        " D Move down   C Clear  V Flip vertical  H Flip horizontal     Esc Quit     ";
    EXPECT_EQ(textAt(20, 2, 77), first);
    EXPECT_EQ(textAt(22, 2, 76), second);
    EXPECT_EQ(cellColour(20, 3), colourCyan);
    EXPECT_EQ(cellColour(22, 3), colourCyan);
    EXPECT_EQ(cellColour(22, 70), colourCyan);
}

// Each of the eight preview characters redraws the preview, with the toggled
// pixel at the top left of its own place (height 14: the lower row at y 217);
// their neighbours do not.
TEST_F(GlyphEditorTest, TilePreviewRedrawnOnlyForItsCharacters) {
    struct PreviewCase {
        int character;
        bool redrawn;
        int x, y;  // the glyph's place in the preview
    };
    // The preview holds two rows of four characters, 8 pixels apart: 163 is the third of the lower
    // row, so x is 597 + 2 * 8 = 613. The codes just outside both runs check the limits.
    const PreviewCase cases[] = {
        {128, true, 597, 203}, {129, true, 605, 203}, {130, true, 613, 203}, {131, true, 621, 203},
        {161, true, 597, 217}, {162, true, 605, 217}, {163, true, 613, 217}, {164, true, 621, 217},
        {127, false, 0, 0},    {132, false, 0, 0},    {160, false, 0, 0},    {165, false, 0, 0},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character);
        SetUp();
        // With an empty store the other seven preview characters show background only, so the
        // toggled pixel is the single white one.
        std::fill(std::begin(store), std::end(store), 0);
        select(c.character);
        push({keySpace, keyEsc});
        runEditor();
        int lit = 0, white = 0;
        for (int y = 203; y < 231; ++y)
            for (int x = 597; x < 629; ++x) {
                lit += pixel(x, y) != 0;
                white += pixel(x, y) == colourWhite;
            }
        if (!c.redrawn) {
            EXPECT_EQ(lit, 0);
            continue;
        }
        // Background pixels are nonzero too, so a redraw lights the whole area of 4 by 8 by 2 by
        // 14 pixels.
        EXPECT_EQ(lit, 32 * 28);
        EXPECT_EQ(white, 1);
        EXPECT_EQ(pixel(c.x, c.y), colourWhite);
        EXPECT_EQ(pixel(c.x + 1, c.y), colourLightGrey);
    }
}

TEST_F(GlyphEditorTest, GridDrawsOnlyRowsInUse) {
    select(65);
    workspace.charHeight = 8;
    // Rows 8 to 15 are filled although the height is 8, so drawing any of them would leave visible
    // cells below the grid.
    setRows({0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    drawEditGrid();
    expectGridShowsGlyph();
    EXPECT_EQ(pixel(cellX(0), cellY(8)), colourLightGrey);  // bottom line of row 7
    for (int y = cellY(8) + 1; y < 266; ++y)
        for (int x = 16; x <= 88; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    // The outline of the full grid reaches x 80.
    EXPECT_EQ(pixel(80, cellY(3) + 5), colourLightGrey);
    EXPECT_EQ(pixel(81, cellY(3) + 5), 0);
}

// A drag whose pointer jumps several cells between two changes (a quick
// hand, or a slow machine) still sets every cell on the way: across, down,
// slanting and back up; the whole drag is one undo step.
TEST_F(GlyphEditorTest, AQuickDragLeavesNoGaps) {
    const auto at = [](int column, int row) {
        // A point well inside the cell, clear of the lines it shares with its neighbours.
        return std::pair<int, int>{cellX(column) + 3, cellY(row) + 5};
    };
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> path;  // pressed at the first, released at the last
        // In the last path the stroke along row 4 sets columns 0 to 2, 0xE0, and the way up column
        // 2 adds 0x20 to rows 0 to 3.
        Rows expected;
    } cases[] = {
        {"across", {at(0, 2), at(7, 2)}, {0, 0, 0xFF}},
        {"down",
         {at(3, 0), at(3, 9)},
         {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}},
        {"slanting", {at(0, 0), at(4, 4)}, {0x80, 0x40, 0x20, 0x10, 0x08}},
        {"there and back up", {at(0, 4), at(2, 4), at(2, 0)}, {0x20, 0x20, 0x20, 0x20, 0xE0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(65);
        setRows({});
        // Starts after the rows are cleared, so that the drag is the first step recorded and
        // undoing it leads back to the empty glyph.
        startHistory();
        std::vector<uint8_t> codes;
        for (const auto& [x, y] : c.path) host::appendMouseEvent(codes, true, false, x, y, 0);
        // The release repeats the last point, so it adds no movement of its own.
        host::appendMouseEvent(codes, false, false, c.path.back().first, c.path.back().second, 0);
        push(codes);
        push({keyEsc});
        runEditor();
        EXPECT_EQ(rows(), c.expected);
        // One undo, in a second run of the editor, has to take back every cell of the drag; the
        // history therefore stays open between the two runs.
        push({keyCtrlZ, keyEsc});
        runEditor();
        EXPECT_EQ(rows(), Rows{});
        endHistory();
    }
}

// The grid at every height, over a store of 32-row glyphs: up to 16 rows a
// text cell a pixel as always, taller glyphs in smaller cells, all within
// the grid area and never below the 16-row grid (y 252); the cursor, the
// keys and the mouse on the same cells.
class GridHeightTest : public GlyphEditorTest {
  protected:
    struct Case {
        int height;
        int cellRows;  // pixel rows of a cell
    };
    static constexpr Case cases[] = {{1, 14}, {8, 14}, {16, 14}, {17, 13}, {24, 9}, {32, 7}};

    void SetUp() override {
        GlyphEditorTest::SetUp();
        ASSERT_TRUE(startGlyphStore(&tall));
        ASSERT_TRUE(reserveGlyphs(&tall, glyphCount, 32));
        workspace.glyphStore = &tall;
        select(65);
    }
    void TearDown() override { freeGlyphStore(&tall); }

    uint8_t* glyph() { return glyphRows(&tall, 65); }
    // Every row different, the rows past the height too.
    void fillGlyph() {
        for (int r = 0; r < 32; ++r) glyph()[r] = static_cast<uint8_t>(r * 37 + 0x5A);
    }
    void use(const Case& c) {
        workspace.charHeight = static_cast<int16_t>(c.height);
        cellRows = c.cellRows;
    }
    int cellTop(int row) const { return 28 + cellRows * row; }

    // The grid area inside its frame shows the grid of the glyph at the
    // height, and `outside` wherever the grid is not.
    void expectGrid(uint8_t outside) {
        const int height = workspace.charHeight;
        const int bottom = cellTop(height);
        ASSERT_LE(bottom, 252);
        for (int y = 5; y <= 265; ++y)
            for (int x = 1; x <= 96; ++x) {
                uint8_t want = outside;
                if (x >= 16 && x <= 80 && y >= 28 && y <= bottom) {
                    const int column = (x - 16) / 8, row = (y - 28) / cellRows;
                    const bool line = (x - 16) % 8 == 0 || (y - 28) % cellRows == 0;
                    want = line || (glyph()[row] & (0x80 >> column)) ? colourLightGrey : 0;
                }
                ASSERT_EQ(pixel(x, y), want) << x << "," << y;
            }
    }

    GlyphStore tall;
    int cellRows = 14;
};

TEST_F(GridHeightTest, GridShowsEveryRowWithinItsArea) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        setVideoMode(videoModeEga640x350);
        setDisplayPage(workPage);
        use(c);
        fillGlyph();
        for (int y = 5; y <= 265; ++y)
            for (int x = 1; x <= 96; ++x) plotPixel(x, y, 5);
        drawEditGrid();
        expectGrid(5);

        // The cursor keeps within its cell; taking it away gives the cell back.
        for (const auto& [column, row] : {std::pair{7, c.height - 1}, {0, c.height / 2}}) {
            drawEditCursor(static_cast<int16_t>(column), static_cast<int16_t>(row));
            const int x0 = cellX(column), y0 = cellTop(row);
            for (int y = 5; y <= 265; ++y)
                for (int x = 1; x <= 96; ++x) {
                    const bool cursor = pixel(x, y) == colourRed || pixel(x, y) == colourLightRed;
                    const bool outline =
                        (x >= x0 && x <= x0 + 8 && (y == y0 || y == y0 + cellRows)) ||
                        (y >= y0 && y <= y0 + cellRows && (x == x0 || x == x0 + 8));
                    const bool inCell = x >= x0 && x <= x0 + 8 && y >= y0 && y <= y0 + cellRows;
                    ASSERT_TRUE(outline ? cursor : !cursor || inCell) << x << "," << y;
                }
            consoleGridCell(static_cast<int16_t>(column), static_cast<int16_t>(row));
            expectGrid(5);
        }
    }
}

// F7 to a taller height and back: the cells change size, the grid is drawn
// again whole and nothing of the grid before stays.
TEST_F(GridHeightTest, HeightChangesRedrawTheGridWhole) {
    for (const Case& c : cases) {
        if (c.height <= 16) continue;
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        setVideoMode(videoModeEga640x350);
        for (int r = 0; r < 32; ++r) glyph()[r] = 0xFF;
        use({16, 14});
        drawEditGrid();
        fillGlyph();
        use(c);
        showGridHeight(16, false);
        expectGrid(0);

        // Back to 14 rows: the grid the start-up height shows.
        use({14, 14});
        showGridHeight(static_cast<int16_t>(c.height), false);
        expectGrid(0);
    }
}

TEST_F(GridHeightTest, KeysAndClicksReachEveryRow) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        use(c);
        for (int r = 0; r < 32; ++r) glyph()[r] = 0;
        startHistory();
        // A click on each row's cell at its lowest pixel row, in a column
        // of its own, sets that pixel; then one at its top line clears it.
        for (bool top : {false, true}) {
            std::vector<uint8_t> codes;
            for (int row = 0; row < c.height; ++row) {
                const int x = cellX(row % 8) + 4;
                const int y = top ? cellTop(row) : cellTop(row) + c.cellRows - 1;
                host::appendMouseEvent(codes, true, false, x, y, 0);
                host::appendMouseEvent(codes, false, false, x, y, 0);
            }
            push(codes);
            push({keyEsc});
            runEditor();
            for (int row = 0; row < 32; ++row)
                ASSERT_EQ(glyph()[row], !top && row < c.height ? 0x80 >> (row % 8) : 0)
                    << "row " << row;
        }

        // The cursor goes down to the last row and no further.
        pushArrow(down, c.height + 3);
        pushArrow(right, 7);
        push({keySpace, keyEsc});
        runEditor();
        for (int row = 0; row < 32; ++row)
            ASSERT_EQ(glyph()[row], row == c.height - 1 ? 0x01 : 0) << "row " << row;
        endHistory();
    }
}

}  // namespace
