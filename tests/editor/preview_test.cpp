// F10 on a font of 512 glyphs with a table of its own, against the host's
// render of the text mode: both halves in the table (the second from block
// 1, picked by the intensity bit), the sample and the box drawing by the
// font's own characters, in every colour pair.
#include "editor/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"
#include "tests/editor/support/editor_fixture.h"
#include "text/cp437.h"

namespace {

constexpr int glyphs = 512;
constexpr int height = 16;
constexpr int dots = 9;  // a VGA's 80 columns

// Every row of every glyph its own, the two halves apart.
uint8_t rowOf(int glyph, int row) {
    return static_cast<uint8_t>(glyph * 7 + row * 13 + (glyph >> 8) * 0x55 + 1);
}

class PreviewTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(startGlyphStore(&whole));
        ASSERT_TRUE(reserveGlyphs(&whole, glyphs, height));
        whole.glyphCount = glyphs;
        for (int g = 0; g < glyphs; ++g)
            for (int r = 0; r < height; ++r) glyphRows(&whole, g)[r] = rowOf(g, r);
        // Not in code page 437 order: the printable ASCII characters are
        // glyphs 256 + their code, every other code page 437 character is
        // glyph code.
        for (int g = 0; g < glyphs; ++g) {
            const int code = g < 256 ? g : g - 256;
            const bool ascii = code >= 0x20 && code < 0x7F;
            if (ascii != (g >= 256)) continue;
            const uint32_t character = cp437Characters[code];
            ASSERT_TRUE(appendCharacterEntry(&whole, g, &character, 1));
        }
        workspace.glyphStore = &whole;
        workspace.charHeight = height;
    }
    void TearDown() override {
        workspace.glyphStore = &model;
        freeGlyphStore(&whole);
    }

    // The preview's text screen after F8 pressed 0 to 4 times (every colour
    // pair), each as the host renders it.
    std::vector<host::IndexedImage> previewScreens() {
        std::vector<host::IndexedImage> shots;
        host::setKeysExhaustedHandler([&shots] {
            shots.push_back(host::renderDisplayedScreen());
            if (shots.size() < 5)
                host::pushKeys({keyExtended, scanF8});
            else
                host::pushKey(keyEsc);
        });
        showPreview();
        return shots;
    }

    // Where text cell (row, column) differs from glyph `glyph` in `ink` on
    // `paper`; empty when it does not.
    static std::string cellDifference(const host::IndexedImage& screen, int row, int column,
                                      int glyph, int ink, int paper) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool lit = (rowOf(glyph, y) >> (7 - x)) & 1;
                const int pixel = screen.at(column * dots + x, row * height + y);
                if (pixel != (lit ? ink : paper))
                    return "cell " + std::to_string(row) + "," + std::to_string(column) +
                           " (glyph " + std::to_string(glyph) + ") pixel " + std::to_string(x) +
                           "," + std::to_string(y) + " is " + std::to_string(pixel);
            }
        return "";
    }

    GlyphStore whole;
};

TEST_F(PreviewTest, AFontOf512GlyphsShowsBothHalvesAndItsOwnCharacters) {
    const std::vector<host::IndexedImage> shots = previewScreens();
    ASSERT_EQ(shots.size(), 5u);
    const uint8_t pairs[] = {0x07, 0x70, 0x1F, 0x0E, 0xF0};
    struct Cell {
        int row, column, glyph;
    };
    std::vector<Cell> cells;
    // The table: glyph g of the first half at column 3 + g % 16, of the
    // second at 20 + g % 16, on row 3 + g / 16 of its half.
    for (int g = 0; g < 256; g += 17) {
        cells.push_back({3 + g / 16, 3 + g % 16, g});
        cells.push_back({3 + g / 16, 20 + g % 16, 256 + g});
    }
    // The sample's letters from the second half, its box drawing and
    // shades from the first.
    const std::string sample = "The quick";
    for (size_t k = 0; k < sample.size(); ++k)
        cells.push_back({3, 40 + static_cast<int>(k), 256 + sample[k]});
    const uint8_t box[] = {0xDA, 0xC4, 0xC4, 0xC4, 0xC2};
    for (int k = 0; k < 5; ++k) cells.push_back({8, 40 + k, box[k]});
    const uint8_t shades[] = {0xB3, 0xB0, 0xB1, 0xB2};
    for (int k = 0; k < 4; ++k) cells.push_back({9, 40 + k, shades[k]});

    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(testing::Message() << "colour pair " << std::hex << int(pairs[p]));
        const host::IndexedImage& screen = shots[p];
        ASSERT_EQ(screen.width, 80 * dots);
        ASSERT_EQ(screen.height, 400);
        const int paper = pairs[p] >> 4;
        for (const Cell& c : cells) {
            // The second half with the intensity bit the other way; both
            // show on the background.
            const int ink = (pairs[p] & 0x0F) ^ (c.glyph >= 256 ? 8 : 0);
            ASSERT_NE(ink, paper);
            EXPECT_EQ(cellDifference(screen, c.row, c.column, c.glyph, ink, paper), "");
        }
    }
}

}  // namespace
