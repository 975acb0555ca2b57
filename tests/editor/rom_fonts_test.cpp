// The three ROM font sources and the info box.
#include "editor/rom_fonts.h"

#include <cstring>
#include <string>

#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/host/adapter/rom_fonts.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

// Runs the three ROM font loads against a workspace and compares the glyph store with the host's
// own font tables, then reads the info box back from the text screen. The first test is driven by
// a table of cases, each naming a load and what it must leave behind. The other two call
// showFontInfo directly to pin down the layout of the height line and the name field. Both the
// loads and the box work on the shared workspace, so each test sets the values it depends on.
class RomFontsTest : public EditorTest {};

struct RomCase {
    void (*load)();
    const uint8_t* table;
    int rows;
    uint8_t selector;
    // Pointer to member: picks the workspace field in which this load must leave its ROM font,
    // compared with a fresh readRomFont of the selector.
    RomFont FontWorkspace::*recorded;
    const char* name;  // null: the load shows nothing
};

TEST_F(RomFontsTest, EachLoadFillsAllRowsOfTheStoreAndKeepsTheSelection) {
    const RomCase cases[] = {
        {loadRom8x8, host::romFont8x8, 8, romFont8x8Selector, &FontWorkspace::romFont8x8, nullptr},
        {loadRom8x14, host::romFont8x14, 14, romFont8x14Selector, &FontWorkspace::romFont8x14,
         "EGA (8x14)"},
        {loadRom8x16, host::romFont8x16, 16, romFont8x16Selector, &FontWorkspace::romFont8x16,
         "VGA (8x16)"},
    };
    for (const RomCase& c : cases) {
        setVideoMode(videoModeEga640x350);
        fillStorePattern();
        // Guard bytes behind the glyph rows; a load that writes too far changes one of them.
        std::memset(store + glyphStoreBytes, 0xA5, editorStoreBytes - glyphStoreBytes);
        // Height 9 belongs to none of the three fonts, so a load that set the height would show.
        workspace.charHeight = 9;
        workspace.selectedChar = 40;
        workspace.boxX = 121;
        workspace.boxY = 26;

        c.load();

        EXPECT_EQ(workspace.*c.recorded, readRomFont(c.selector));
        // The table is packed at the font's own height: for 8x14, row 3 of character 65 is byte 65
        // * 14 + 3 = 913. Store rows from 14 on must be zero, with none of the old pattern left.
        for (int ch = 0; ch < glyphCount; ++ch)
            for (int r = 0; r < glyphStoreRows; ++r)
                ASSERT_EQ(*glyphRow(ch, r), r < c.rows ? c.table[ch * c.rows + r] : 0)
                    << c.rows << " rows, char " << ch << " row " << r;
        for (int i = glyphStoreBytes; i < editorStoreBytes; ++i) ASSERT_EQ(store[i], 0xA5);
        EXPECT_EQ(workspace.charHeight, 9);
        EXPECT_EQ(workspace.selectedChar, 40);
        EXPECT_EQ(workspace.boxX, 121);
        EXPECT_EQ(workspace.boxY, 26);

        if (c.name == nullptr) {
            EXPECT_EQ(textAt(14, 0, 80), std::string(80, ' '));
            EXPECT_EQ(textAt(16, 0, 80), std::string(80, ' '));
        } else {
            std::string name = c.name;
            // 17 columns of label, 40 of name and one blank: columns 15 to 72.
            EXPECT_EQ(textAt(14, 15, 58),
                      "FONT NAME        " + name + std::string(40 - name.size(), ' ') + " ");
            EXPECT_EQ(textAt(16, 15, 20), "CHARACTER HEIGHT 09 ");
            EXPECT_EQ(cellColour(14, 15), colourLightGrey);
            EXPECT_EQ(cellColour(16, 32), colourLightGrey);
        }
    }
}

TEST_F(RomFontsTest, HeightLineHasTwoDigits) {
    const std::pair<int, const char*> cases[] = {{1, "CHARACTER HEIGHT 01 "},
                                                 {8, "CHARACTER HEIGHT 08 "},
                                                 {10, "CHARACTER HEIGHT 10 "},
                                                 {16, "CHARACTER HEIGHT 16 "}};
    for (auto [height, line] : cases) {
        workspace.charHeight = static_cast<int16_t>(height);
        showFontInfo("x");
        EXPECT_EQ(textAt(16, 15, 20), line);
    }
}

// The name's field is columns 32 to 71, inside the info box: a name of up
// to 40 characters stands whole, a longer one shows its end after "...";
// the next name clears the whole field. Nothing is written past column 71.
TEST_F(RomFontsTest, NamesStayInTheirFieldAndLongOnesShowTheirEnd) {
    const std::string name40(40, 'a');
    showFontInfo(name40.c_str());
    EXPECT_EQ(textAt(14, 15, 57), "FONT NAME        " + name40);
    const std::string name50 = std::string(43, 'b') + "xyz.fnt";
    showFontInfo(name50.c_str());
    // 50 characters do not fit in 40: three dots and the last 37, from index 13 on.
    EXPECT_EQ(textAt(14, 15, 57), "FONT NAME        ..." + name50.substr(name50.size() - 37));
    EXPECT_EQ(textAt(14, 72, 8), std::string(8, ' ')) << "the frame and the preview stay";
    EXPECT_EQ(textAt(15, 0, 3), "   ");
    EXPECT_STREQ(shownFontName(), name50.c_str()) << "the name kept is the whole one";
    loadRom8x14();
    EXPECT_EQ(textAt(14, 15, 57), "FONT NAME        EGA (8x14)" + std::string(30, ' '));
    // The load leaves the height alone, so this 14 was in the workspace before it.
    EXPECT_EQ(textAt(16, 15, 19), "CHARACTER HEIGHT 14");
}

}  // namespace
