// The font browser: selection moves, ignored keys, and the ROM font keys.
#include "editor/browser.h"

#include <string>
#include <vector>

#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/rom_fonts.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

class BrowserTest : public EditorTest {
  protected:
    // Counts every pixel of the 640x350 screen that is not colour 0, so a stray pixel shows up
    // wherever it stands.
    static int litPixelCount() {
        int lit = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) lit += pixel(x, y) != 0;
        return lit;
    }
};

// One arrow key pressed in the browser. Where the panel has no slot in that direction, `to` equals
// `from`.
struct MoveCase {
    int from;
    uint8_t scan;
    int to;
};

// The panel has 33 slots to a row, and 256 characters fill seven rows and 25 slots of the eighth.
// So 222 (row 6, column 24) can go down to 255, while 223 to 230 have nothing below them and stay.
// Left and right do not wrap: 32 and 65 end their rows, 33 and 231 start theirs.
TEST_F(BrowserTest, ArrowKeysMoveTheBoxWithinThePanel) {
    const MoveCase cases[] = {
        {0, scanLeft, 0},      {0, scanUp, 0},        {0, scanRight, 1},     {0, scanDown, 33},
        {1, scanLeft, 0},      {32, scanRight, 32},   {32, scanDown, 65},    {33, scanLeft, 33},
        {65, scanRight, 65},   {66, scanUp, 33},      {222, scanDown, 255},  {223, scanDown, 223},
        {230, scanDown, 230},  {254, scanRight, 255}, {255, scanRight, 255}, {255, scanDown, 255},
        {255, scanUp, 222},    {231, scanDown, 231},  {231, scanUp, 198},    {231, scanLeft, 231},
        {198, scanRight, 199},
    };
    for (const MoveCase& c : cases) {
        // Each case sets the mode anew, since a box left by the case before would upset the pixel
        // count at the end.
        setVideoMode(videoModeEga640x350);
        select(c.from);
        // An arrow arrives as two bytes, a 0 and then its scan code. Esc must follow, because
        // browseFont returns only on a key that ends it.
        keys({0, c.scan, keyEsc});
        ASSERT_EQ(browseFont(), keyEsc);
        SCOPED_TRACE(testing::Message() << "from " << c.from << " scan " << int{c.scan});
        EXPECT_EQ(workspace.selectedChar, c.to);
        // For 222, with column 24 and row 6, the box corner is at x 489 and y 126.
        EXPECT_EQ(workspace.boxX, 105 + 16 * (c.to % 33));
        EXPECT_EQ(workspace.boxY, 6 + 20 * (c.to / 33));
        EXPECT_TRUE(boxIs(c.to, colourLightGrey));
        // When the move is refused, the old slot is also the new one and its box must stay lit.
        if (c.to != c.from) {
            EXPECT_TRUE(boxIs(c.from, colourBlack));
        }
        // Nothing but the legend and the one box remains.
        setCursor(20, 0, workPage);
        // 160 blanks cover text rows 20 and 21 and the next 80 cover row 22, which takes the
        // legend out of the count.
        writeText(std::string(160, ' ').c_str(), colourBlack, workPage);
        setCursor(22, 0, workPage);
        writeText(std::string(80, ' ').c_str(), colourBlack, workPage);
        // Two sides of 13 pixels and two of 18 make 62, with no corner counted twice.
        EXPECT_EQ(litPixelCount(), 2 * 13 + 2 * 18);
    }
}

TEST_F(BrowserTest, AMoveSequenceWalksAcrossTheRows) {
    select(0);
    std::vector<uint8_t> walk;
    for (int i = 0; i < 40; ++i) walk.insert(walk.end(), {0, scanRight});
    for (int i = 0; i < 10; ++i) walk.insert(walk.end(), {0, scanDown});
    for (int i = 0; i < 3; ++i) walk.insert(walk.end(), {0, scanUp, 0, scanLeft});
    walk.push_back(keyEnter);
    host::pushKeys(walk);
    EXPECT_EQ(browseFont(), keyEnter);
    // 32 rights reach column 32; downs stop in row 6 (32 + 6 * 33 = 230).
    EXPECT_EQ(workspace.selectedChar, 230 - 3 * 33 - 3);
    // The walk ends on 128, row 3 and column 29, as each of the three up and left pairs takes 34
    // off 230.
    EXPECT_TRUE(boxIs(workspace.selectedChar, colourLightGrey));
}

TEST_F(BrowserTest, KeysWithoutAnActionChangeNothing) {
    fillStorePattern();
    std::vector<uint8_t> before(store, store + editorStoreBytes);
    select(100);
    // F3 can stand among the ignored keys because both adapters here are EGA classes; the ROM key
    // test below has it load a font. The second pass goes on from the selection the first one
    // left.
    for (int16_t adapter : {adapterEgaMono, adapterEgaColour}) {
        workspace.adapterClass = adapter;
        showFontInfo("mine");
        // PgUp on the first 256 glyphs has none either.
        keys({'a',      '5',      keySpace, keyTab,  keyBackspace,
              keyCtrlC, 0,        scanF3,   0,       scanF12,
              0,        scanHome, 0,        scanEnd, 0,
              scanPgUp, 0,        scanDel,  0,       scanF11,
              0,        0x3A,     0,        0x4A,    0,
              0x4C,     0,        0x4E,     keyEnter});
        EXPECT_EQ(browseFont(), keyEnter);
        // An empty queue shows that browseFont read past all the ignored keys and returned on the
        // final Enter, not on an earlier one.
        EXPECT_EQ(host::keysQueued(), 0u);
        EXPECT_EQ(workspace.selectedChar, 100);
        EXPECT_TRUE(boxIs(100, colourLightGrey));
        EXPECT_EQ(std::vector<uint8_t>(store, store + editorStoreBytes), before);
        // The name begins at column 32, after the 17 characters of its label from column 15. A
        // font load would have replaced it.
        EXPECT_EQ(textAt(14, 32, 5), "mine ");
    }
}

TEST_F(BrowserTest, EntryPutsTheLegendBackOverTheHelpArea) {
    workspace.adapterClass = adapterEgaColour;
    setCursor(20, 2, workPage);
    writeText("Exit GLYMORA? (y/N) N", colourLightGrey, workPage);
    keys({keyEsc});
    EXPECT_EQ(browseFont(), keyEsc);
    EXPECT_EQ(textAt(20, 2, 12), "F1 Load 8x8 ");
    EXPECT_EQ(cellColour(20, 2), colourGreen);
    // Column 35 is where "F3 Load 8x16" starts. It is light grey, not green like F1, as the key
    // has no action on this adapter.
    EXPECT_EQ(cellColour(20, 35), colourLightGrey);
    EXPECT_TRUE(boxIs(0, colourLightGrey));
}

TEST_F(BrowserTest, RomKeysLoadTheirFontsAndRedrawThePanelAroundTheBox) {
    struct Case {
        uint8_t scan;
        const uint8_t* table;
        int rows;
        const char* name;
    };
    const Case cases[] = {
        {scanF1, host::romFont8x8, 8, "CGA (8x8)"},
        {scanF2, host::romFont8x14, 14, "EGA (8x14)"},
        {scanF3, host::romFont8x16, 16, "VGA (8x16)"},
    };
    select(40);
    workspace.charHeight = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys({0, c.scan, keyEsc});
        EXPECT_EQ(browseFont(), keyEsc);
        // The ROM table packs its glyphs with c.rows bytes each, while the store keeps
        // glyphStoreRows for each. Character 65 of the 8x14 font starts at byte 910 of the table,
        // and its store rows 14 and up must be 0.
        for (int ch = 0; ch < glyphCount; ++ch)
            for (int r = 0; r < glyphStoreRows; ++r)
                ASSERT_EQ(*glyphRow(ch, r), r < c.rows ? c.table[ch * c.rows + r] : 0);
        std::string name = c.name;
        // The label takes 17 columns and the name field 40, 57 in all. The padding proves that a
        // longer old name leaves no tail.
        EXPECT_EQ(textAt(14, 15, 57),
                  "FONT NAME        " + name + std::string(40 - name.size(), ' '));
        // Loading a font leaves the height alone: it stays 16 even after the 8-row font.
        EXPECT_EQ(textAt(16, 15, 19), "CHARACTER HEIGHT 16");
        // Character 40's slot shows the new font and its box still stands.
        for (int j = 0; j < 16; ++j) {
            // Character 40 is in row 1, column 7, so its glyph starts at x 220, y 28. Bit 7 is the
            // leftmost pixel; set bits show as 15 and clear ones as 7.
            uint8_t b = *glyphRow(40, j);
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ(pixel(220 + i, 28 + j), (b & (0x80 >> i)) ? 15 : 7);
        }
        EXPECT_TRUE(boxIs(40, colourLightGrey));
        EXPECT_EQ(workspace.selectedChar, 40);
        EXPECT_EQ(textAt(20, 2, 12), "F1 Load 8x8 ");
    }
}

// The returned key is how a caller tells Enter from Esc. Neither one takes the box off the screen.
TEST_F(BrowserTest, EnterAndEscReturnWithTheBoxStanding) {
    for (uint8_t key : {keyEnter, keyEsc}) {
        select(77);
        keys({key});
        EXPECT_EQ(browseFont(), key);
        EXPECT_TRUE(boxIs(77, colourLightGrey));
    }
}

}  // namespace
