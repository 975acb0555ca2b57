// Adapter detection, the title screen, the working screen's set-up and the
// exit question.
#include "editor/startup.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/rom_fonts.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

class StartupTest : public EditorTest {};

TEST_F(StartupTest, DetectAdapterClassifiesEveryEmulatedAdapter) {
    struct Case {
        host::AdapterKind kind;
        int16_t expected;
        int egaQueries;  // a VGA BIOS answers AX=1A00h, so no second query
    };
    for (Case c : {Case{host::AdapterKind::vga, 4, 0}, Case{host::AdapterKind::vgaMono, 3, 0},
                   Case{host::AdapterKind::ega, 2, 1}, Case{host::AdapterKind::egaMono, 1, 1},
                   Case{host::AdapterKind::none, 0, 1}}) {
        host::resetAdapter(c.kind);
        EXPECT_EQ(detectAdapter(), c.expected) << static_cast<int>(c.kind);
        EXPECT_EQ(host::egaInfoQueries(), c.egaQueries) << static_cast<int>(c.kind);
    }
}

// A BIOS that answers AX=1A00h decides alone: any display code but the four
// of an EGA or VGA gives 0, even when an EGA would answer the second query.
TEST_F(StartupTest, DisplayCombinationAnswerIsFinal) {
    const std::map<int, int16_t> counted = {{0x04, 2}, {0x05, 1}, {0x07, 3}, {0x08, 4}};
    for (int code = 0; code < 256; ++code) {
        host::resetAdapter(host::AdapterKind::ega);
        host::setDisplayCodeAnswer(code);
        const auto found = counted.find(code);
        EXPECT_EQ(detectAdapter(), found == counted.end() ? 0 : found->second) << code;
        EXPECT_EQ(host::egaInfoQueries(), 0) << code;
    }
}

TEST(AdapterCodes, EgaInfoNeedsAChangedBlAndGivesColourOnlyForBhZero) {
    EXPECT_EQ(adapterFromEgaInfo(egaInfoRequest, 0), adapterNone);
    EXPECT_EQ(adapterFromEgaInfo(egaInfoRequest, 1), adapterNone);
    EXPECT_EQ(adapterFromEgaInfo(0x03, 0), adapterEgaColour);
    EXPECT_EQ(adapterFromEgaInfo(0x00, 0), adapterEgaColour);
    EXPECT_EQ(adapterFromEgaInfo(0x03, 1), adapterEgaMono);
    EXPECT_EQ(adapterFromEgaInfo(0x01, 0xFF), adapterEgaMono);
}

TEST_F(StartupTest, TitleShowsTheShadowedNameAndItsTwoLinesOnPageZero) {
    showTitle();
    EXPECT_EQ(host::currentVideoMode(), videoModeEga640x350);
    EXPECT_EQ(host::displayedPage(), 0);
    EXPECT_EQ(workspace.glyphStore, nullptr);
    EXPECT_EQ(workspace.romFont8x8, readRomFont(romFont8x8Selector));

    // The first three big letters (the 8x8 "G", "L" and "Y", one cell a
    // pixel, 9 cells apart) in light red from row 4, column 10, over their
    // blue shadow one cell lower and to the right.
    const char* picture[] = {
        "..####...####.....##..##..",  // row 4
        ".##..##...##......##..##..",  //
        "##........##......##..##..",  //
        "##........##.......####...",  //
        "##..###...##...#....##....",  //
        ".##..##...##..##....##....",  //
        "..#####..#######...####...",  //
        "..........................",  // row 11
    };
    auto named = [&](int row, int column) {
        const int j = row - 4, k = column - 10;
        return j >= 0 && j < 8 && k >= 0 && k < 26 && picture[j][k] == '#';
    };
    for (int row = 3; row <= 13; ++row)
        for (int column = 9; column <= 36; ++column) {
            uint8_t expected = 0;
            if (named(row - 1, column - 1)) expected = colourBlue;
            if (named(row, column)) expected = colourLightRed;
            ASSERT_EQ(cellColour(row, column, 0), expected) << row << "," << column;
            if (expected != 0) {
                ASSERT_EQ(textAt(row, column, 1, 0), "\xDB");
            }
        }
    // The other four letters stand in columns 37 to 72, rows 4 to 12; the
    // rest of the page is blank apart from the two lines below.
    for (int row = 0; row < 25; ++row) {
        if (row == 18 || row == 20) continue;
        for (int column = 0; column < 80; ++column) {
            const bool inName = row >= 4 && row <= 12 && column >= 10 && column <= 72;
            if (!inName) {
                ASSERT_EQ(cellColour(row, column, 0), 0) << row << "," << column;
            }
        }
    }
    for (int letter = 3; letter < 7; ++letter) {
        int lit = 0;
        for (int row = 4; row <= 11; ++row)
            for (int column = 10 + 9 * letter; column < 18 + 9 * letter; ++column)
                lit += cellColour(row, column, 0) == colourLightRed;
        EXPECT_GT(lit, 10) << "letter " << letter;
    }
    EXPECT_EQ(textAt(18, 0, 80, 0), std::string(34, ' ') + "Version 3.0" + std::string(35, ' '));
    EXPECT_EQ(cellColour(18, 34, 0), colourLightBlue);
    std::string notice = textAt(20, 25, 29, 0);
    EXPECT_EQ(notice, "Copyright 2026 Glymora Makers");
    EXPECT_EQ(textAt(20, 0, 25, 0), std::string(25, ' '));
    EXPECT_EQ(textAt(20, 54, 26, 0), std::string(26, ' '));
    EXPECT_EQ(cellColour(20, 25, 0), colourLightBlue);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(pixel(x, y), 0) << "page 1 must stay blank";
    // The title stands for two seconds (a headless pause returns at once, so
    // the seconds asked for are counted).
    EXPECT_EQ(host::pauseSecondsRequested(), 2);
}

// Runs the editor from set-up to a confirmed exit and checks what it left on
// the working screen.
TEST_F(StartupTest, WorkingScreenHasItsFramesInfoBoxAndLegend) {
    keys({keyEsc, 'y'});
    runEditor(nullptr);
    EXPECT_EQ(host::keysQueued(), 0u);
    EXPECT_EQ(host::displayedPage(), 1);
    EXPECT_EQ(workspace.glyphStore, nullptr);
    EXPECT_EQ(workspace.charHeight, 14);
    EXPECT_EQ(workspace.selectedChar, 0);
    EXPECT_EQ(workspace.boxX, 105);
    EXPECT_EQ(workspace.boxY, 6);
    EXPECT_EQ(workspace.romFont8x14, readRomFont(romFont8x14Selector));

    struct Frame {
        int left, top, right, bottom;
    };
    for (Frame f : {Frame{0, 4, 97, 266}, Frame{103, 4, 639, 169}, Frame{103, 175, 584, 266},
                    Frame{588, 175, 639, 266}, Frame{0, 272, 639, 336}}) {
        for (int x = f.left; x <= f.right; ++x) {
            ASSERT_EQ(pixel(x, f.top), colourLightGrey) << x << "," << f.top;
            ASSERT_EQ(pixel(x, f.bottom), colourLightGrey) << x << "," << f.bottom;
        }
        for (int y = f.top; y <= f.bottom; ++y) {
            ASSERT_EQ(pixel(f.left, y), colourLightGrey) << f.left << "," << y;
            ASSERT_EQ(pixel(f.right, y), colourLightGrey) << f.right << "," << y;
        }
    }
    // The gaps between the frames and the margins around them stay black.
    for (int x = 0; x < 640; ++x) {
        for (int y : {0, 1, 2, 3, 267, 268, 269, 270, 271, 337, 349}) ASSERT_EQ(pixel(x, y), 0);
    }
    for (int y = 0; y < 272; ++y)
        for (int x = 98; x <= 102; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    for (int x = 103; x < 640; ++x)
        for (int y = 170; y <= 174; ++y) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    for (int y = 175; y <= 266; ++y)
        for (int x = 585; x <= 587; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;

    EXPECT_EQ(textAt(14, 15, 57), "FONT NAME        EGA (8x14)" + std::string(30, ' '));
    EXPECT_EQ(textAt(16, 15, 20), "CHARACTER HEIGHT 14 ");
    EXPECT_EQ(cellColour(14, 15), colourLightGrey);
    EXPECT_EQ(cellColour(16, 15), colourLightGrey);
    // The exit question with its answer replaced the legend.
    EXPECT_EQ(textAt(20, 2, 22), "Exit GLYMORA? (y/N) Y ");
    EXPECT_EQ(textAt(22, 2, 76), std::string(76, ' '));
    // The selection box stands around character 0.
    for (int x = 105; x <= 117; ++x) EXPECT_EQ(pixel(x, 6), colourLightGrey);
    for (int y = 6; y <= 25; ++y) EXPECT_EQ(pixel(117, y), colourLightGrey);
}

TEST_F(StartupTest, ANoAtTheExitQuestionGoesBackToTheBrowser) {
    keys({0, scanRight, keyEsc, 'n', 0, scanRight, keyEsc, 'y'});
    runEditor(nullptr);
    EXPECT_EQ(host::keysQueued(), 0u);
    EXPECT_EQ(workspace.selectedChar, 2);
    EXPECT_EQ(workspace.boxX, 137);
}

}  // namespace
