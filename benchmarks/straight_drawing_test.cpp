// The benchmarks' straight-to-memory limits draw the very same bytes as the
// real code: each is run from the same scrambled page as the real one, and
// the pages must come out equal, every byte.
#include "benchmarks/straight_drawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/browser.h"
#include "editor/edit_grid.h"
#include "editor/font_view.h"
#include "editor/help_area.h"
#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/bios.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/session/services.h"
#include "testpage/test_page.h"

namespace {

// Shared by the editor, through the workspace, and the straight drawing, so a difference in the
// pages comes from the drawing and not from the glyphs.
uint8_t store[editorStoreBytes];

std::vector<uint8_t>& page() {
    // Looked up at each call, so the reference belongs to the adapter's present state.
    return host::adapter().pages[workPage];
}

// The font the editor shows: 256 glyphs of 16 rows (the 8x16 set), or with
// secondBankOf512x32 512 of 32 rows, every row set, with its second 256 shown.
enum class Font { rom8x16, secondBankOf512x32 };

// Mode 10h with the font (rows cut at `height`) and a page of noise, so that
// a pixel drawn by one side only shows.
void setUp(int16_t height, AdapterClass adapterClass, Font font = Font::rom8x16) {
    host::resetAdapter(host::AdapterKind::vga);
    setVideoMode(videoModeEga640x350);
    setDisplayPage(workPage);
    std::memset(&workspace, 0, sizeof workspace);
    static GlyphStore model = storeOver(store);
    static GlyphStore whole = {};
    workspace.glyphStore = &model;
    workspace.adapterClass = adapterClass;
    useLegend(browserLegend);
    loadRom8x16();
    if (font == Font::secondBankOf512x32) {
        freeGlyphStore(&whole);
        ASSERT_TRUE(straight::makeWholeFont(&whole));
        workspace.glyphStore = &whole;
        workspace.bankStart = 256;
    }
    workspace.charHeight = height;
    for (size_t i = 0; i < page().size(); ++i)
        page()[i] = static_cast<uint8_t>((i * 2654435761u) >> 28);
}

// The glyphs the panel shows.
straight::Glyphs shownGlyphs() {
    const GlyphStore* s = workspace.glyphStore;
    return {glyphRows(s, workspace.bankStart), s->rowStride};
}

template <typename Real, typename Straight>
void expectSameBytes(Real real, Straight straightDrawing) {
    // Works on copies: the real code draws on the noise, its result is put aside, and the same
    // noise is restored before the straight drawing runs.
    const std::vector<uint8_t> start = page();
    real();
    const std::vector<uint8_t> byRealCode = page();
    page() = start;
    straightDrawing(page().data());
    // Two routines that both drew nothing would also leave equal pages; this keeps such a pass
    // from counting.
    ASSERT_NE(byRealCode, start) << "nothing was drawn";
    for (size_t i = 0; i < page().size(); ++i)
        if (byRealCode[i] != page()[i]) {
            ADD_FAILURE() << "byte " << i << " (pixel " << i % 640 << "," << i / 640
                          << "): the real code gave " << int(byRealCode[i])
                          << ", the straight drawing " << int(page()[i]);
            // The first difference is enough to find the place; a shifted drawing would otherwise
            // report thousands.
            break;
        }
}

// Heights of every shape: one row, the text sizes, and at half height an
// odd and an even count of rows.
TEST(StraightDrawing, FontPanelAtEveryHeightShape) {
    for (Font font : {Font::rom8x16, Font::secondBankOf512x32})
        for (int16_t height : {1, 8, 14, 16, 17, 24, 31, 32})
            for (AdapterClass adapter : {adapterEgaColour, adapterVgaColour}) {
                if (font == Font::rom8x16 && height > 16) continue;
                SCOPED_TRACE(height);
                setUp(height, adapter, font);
                expectSameBytes([] { showWholePanel(); },
                                [&](uint8_t* p) {
                                    straight::fontPanel(shownGlyphs(), height,
                                                        adapter < adapterVgaMono, p);
                                });
            }
}

TEST(StraightDrawing, GlyphEditInAndOutOfThePreview) {
    for (Font font : {Font::rom8x16, Font::secondBankOf512x32})
        for (int16_t height : {1, 14, 16, 17, 24, 32})
            for (int c : {65, 130, 164}) {
                if (font == Font::rom8x16 && height > 16) continue;
                SCOPED_TRACE(height * 1000 + c);
                setUp(height, adapterVgaColour, font);
                workspace.selectedChar = static_cast<int16_t>(c);
                workspace.boxX = static_cast<int16_t>(105 + 16 * (c % 33));
                workspace.boxY = static_cast<int16_t>(6 + 20 * (c / 33));
                expectSameBytes(
                    [] {
                        showGlyph(selectedGlyph());
                        drawEditGrid();
                    },
                    [&](uint8_t* p) {
                        straight::glyphEdit(shownGlyphs(), height, c, workspace.boxX,
                                            workspace.boxY, p);
                    });
            }
}

TEST(StraightDrawing, TextScreen) {
    setUp(14, adapterVgaColour);
    std::string text;
    // Codes 1 to 255: zero would end the string, while the codes under 32 are kept, so they have
    // to come out as glyphs too.
    for (int i = 0; i < 2000; ++i) text += static_cast<char>(1 + i % 255);
    expectSameBytes(
        [&] {
            setCursor(0, 0, workPage);
            writeText(text.c_str(), colourLightBlue, workPage);
        },
        [&](uint8_t* p) { straight::textScreen(text.c_str(), colourLightBlue, p); });
}

TEST(StraightDrawing, TextModePixels) {
    host::resetAdapter(host::AdapterKind::vga);
    std::vector<uint8_t> font(256 * 16);
    for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i * 7 + i / 16);
    loadUserFont(font.data(), 256, 0, 0, 16);
    std::string text;
    // Codes 32 to 231 include C0h to DFh and others around them, so both kinds of ninth dot occur.
    // The text ends 60 columns into the 24th row, short of any scrolling.
    for (int i = 0; i < 1900; ++i) text += static_cast<char>(32 + i % 200);
    host::teletypeText(text.data(), text.size());
    const host::IndexedImage image = host::renderDisplayedScreen();
    // EEh is no colour of the 16, so a byte the straight drawing leaves unwritten shows as a
    // difference.
    std::vector<uint8_t> pixels(image.pixels.size(), 0xEE);
    straight::textModePixels(pixels.data());
    EXPECT_TRUE(image.pixels == pixels);
}

// The font's test page (the F10 preview's and the loader's) over cells of
// noise: every cell of the screen and the cursor as the real page leaves them.
TEST(StraightDrawing, TestPage) {
    for (const char* typed : {"", "typed text"})
        for (bool nineDot : {false, true}) {
            SCOPED_TRACE(typed);
            host::resetAdapter(host::AdapterKind::vga);
            setVideoMode(videoModeText80x25);
            std::vector<host::TextCell>& cells = host::adapter().text;
            for (size_t i = 0; i < cells.size(); ++i)
                cells[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13)};
            const std::vector<host::TextCell> start = cells;
            drawTestPage({"TEST.F16", 16, 80, 25, nineDot, 0x1E, typed, nullptr, 0});
            const std::vector<host::TextCell> byRealCode = cells;
            const host::CursorPosition realCursor = host::adapter().cursors[0];
            cells = start;
            host::CursorPosition cursor;
            straight::testPage("TEST.F16", 16, nineDot, 0x1E, typed, cells.data(), &cursor);
            EXPECT_EQ(realCursor.row, cursor.row);
            EXPECT_EQ(realCursor.column, cursor.column);
            for (size_t i = 0; i < cells.size(); ++i)
                if (byRealCode[i].character != cells[i].character ||
                    byRealCode[i].attribute != cells[i].attribute) {
                    ADD_FAILURE() << "cell " << i % 80 << "," << i / 80 << ": the real code gave "
                                  << int(byRealCode[i].character) << "/"
                                  << int(byRealCode[i].attribute) << ", the straight page "
                                  << int(cells[i].character) << "/" << int(cells[i].attribute);
                    break;
                }
        }
}

}  // namespace
