// Adapter detection, the title screen, the working screen's set-up and the
// exit question.
#include <cstring>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/rom_fonts.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

class StartupTest : public EditorTest {};

TEST_F(StartupTest, DetectAdapterClassifiesEveryEmulatedAdapter) {
    struct Case {
        host::AdapterKind kind;
        int16_t expected;
    };
    for (Case c : {Case{host::AdapterKind::vga, adapterVgaColour},
                   Case{host::AdapterKind::vgaMono, adapterVgaMono},
                   Case{host::AdapterKind::ega, adapterEgaColour},
                   Case{host::AdapterKind::egaMono, adapterEgaMono},
                   Case{host::AdapterKind::none, adapterNone}}) {
        host::resetAdapter(c.kind);
        EXPECT_EQ(detectAdapter(), c.expected) << static_cast<int>(c.kind);
    }
}

TEST(AdapterCodes, OnlyTheEgaAndVgaDisplayCodesCount) {
    for (int code = 0; code < 256; ++code) {
        int16_t expected = adapterNone;
        if (code == 0x04) expected = adapterEgaColour;
        if (code == 0x05) expected = adapterEgaMono;
        if (code == 0x07) expected = adapterVgaMono;
        if (code == 0x08) expected = adapterVgaColour;
        EXPECT_EQ(adapterFromDisplayCode(static_cast<uint8_t>(code)), expected) << code;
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

    // Cell model of the big name: light red over the blue shadow one cell
    // lower and to the right; each letter 8 cells wide, 9 apart.
    auto bigBit = [](int row, int column, int top, int left) {
        const char* name = "GLYMORA";
        int j = row - top;
        if (j < 0 || j > 7 || column < left) return false;
        int letter = (column - left) / 9, k = (column - left) % 9;
        if (letter >= 7 || k == 8) return false;
        uint8_t bits = host::romFont8x8[8 * static_cast<uint8_t>(name[letter]) + j];
        return (bits & (0x80 >> k)) != 0;
    };
    for (int row = 0; row < 25; ++row) {
        if (row == 18 || row == 20) continue;
        for (int column = 0; column < 80; ++column) {
            uint8_t expected = 0;
            if (bigBit(row, column, 5, 11)) expected = colourBlue;
            if (bigBit(row, column, 4, 10)) expected = colourLightRed;
            ASSERT_EQ(cellColour(row, column, 0), expected) << row << "," << column;
            if (expected != 0) {
                ASSERT_EQ(textAt(row, column, 1, 0), "\xDB");
            }
        }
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
}

// Runs the editor from set-up to a confirmed exit and checks what it left on
// the working screen.
TEST_F(StartupTest, WorkingScreenHasItsFramesInfoBoxAndLegend) {
    keys({keyEsc, 'y'});
    runEditor();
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
    runEditor();
    EXPECT_EQ(host::keysQueued(), 0u);
    EXPECT_EQ(workspace.selectedChar, 2);
    EXPECT_EQ(workspace.boxX, 137);
}

struct ExitCase {
    std::vector<uint8_t> keys;
    int answer;
};

TEST_F(StartupTest, ExitQuestionTakesOnlyYOrNAndEchoesTheAnswer) {
    const ExitCase cases[] = {
        {{'y'}, 1},
        {{'Y'}, 1},
        {{'n'}, 0},
        {{'N'}, 0},
        {{keyEnter}, 0},
        {{'x', '1', keySpace, keyEsc, keyTab, keyBackspace, keyCtrlC, 'y'}, 1},
        {{0, scanF1, 0, scanUp, 0, 'Y', 0, 'N', 0, scanDel, keyEnter}, 0},
    };
    for (const ExitCase& c : cases) {
        setVideoMode(videoModeEga640x350);
        setDisplayPage(workPage);
        setCursor(20, 0, workPage);
        writeText(std::string(80, '#').c_str(), colourGreen, workPage);
        setCursor(22, 0, workPage);
        writeText(std::string(80, '#').c_str(), colourGreen, workPage);
        host::pushKeys(c.keys);

        EXPECT_EQ(confirmExit(), c.answer);
        EXPECT_EQ(host::keysQueued(), 0u);
        std::string echo = c.answer ? "Y" : "N";
        EXPECT_EQ(textAt(20, 0, 80), "##Exit GLYMORA? (y/N) " + echo + std::string(55, ' ') + "##");
        EXPECT_EQ(textAt(22, 0, 80), "##" + std::string(76, ' ') + "##");
        EXPECT_EQ(cellColour(20, 2), colourLightGrey);
        EXPECT_EQ(cellColour(20, 22), colourLightGrey);
    }
}

}  // namespace
