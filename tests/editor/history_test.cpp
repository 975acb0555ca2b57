// The history as a ring in a small block, so that it fills, runs past the
// block's end and drops its oldest steps many times over: after any mix of
// changes (one pixel, a glyph, the whole font, the height, the name), undos
// and redos, every step still held undoes to the font as it was before it
// and redoes to the font as it was after it.
#include "editor/history.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editor/history_testing.h"
#include "editor/workspace.h"
#include "fontfile/font_model.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

struct FontState {
    std::vector<uint8_t> rows;
    std::vector<uint8_t> details;  // glyph count, characters, file details
    int16_t height;
    std::string name;
    bool operator==(const FontState&) const = default;
};

class HistoryRing : public EditorTest {
  protected:
    void TearDown() override {
        endHistory();
        freeGlyphStore(&whole);
    }

    // The editor's own store: 512 glyphs of 32 rows with characters, whose
    // count and characters change too; paged, with a window of 8 glyphs of
    // 32 rows (16 of 16) over plain memory, as the DOS build keeps it beyond
    // its segment, and grown there from 256 glyphs of 16 rows: within the
    // `farBytes` first held, or into a larger block.
    void useWholeFontStore(bool paged = false, uint32_t farBytes = 0) {
        if (paged) {
            ASSERT_TRUE(initPagedGlyphStore(&whole, &testPaging, 8 * 32, farBytes));
            ASSERT_TRUE(reserveGlyphs(&whole, 256, 16));
            for (int c = 0; c < 256; ++c)
                for (int r = 0; r < 16; ++r) glyphRows(&whole, c)[r] = static_cast<uint8_t>(c + r);
        } else {
            ASSERT_TRUE(startGlyphStore(&whole));
        }
        ASSERT_TRUE(reserveGlyphs(&whole, 512, 32));
        if (paged)
            for (int c = 0; c < 512; ++c)
                for (int r = 0; r < 32; ++r)
                    ASSERT_EQ(glyphRows(&whole, c)[r], c < 256 && r < 16 ? (c + r) & 0xFF : 0)
                        << "glyph " << c << " row " << r << " after the store grew";
        whole.glyphCount = 300;
        workspace.glyphStore = &whole;
    }

    FontState now() const {
        const GlyphStore* s = workspace.glyphStore;
        FontState state{
            {}, std::vector<uint8_t>(fontDetailsBytes(s)), workspace.charHeight, shownFontName()};
        for (int32_t g = 0; g < s->glyphCapacity; ++g)
            state.rows.insert(state.rows.end(), glyphRows(s, g), glyphRows(s, g) + s->rowStride);
        writeFontDetails(s, state.details.data());
        return state;
    }

    // One change, of a kind the random number picks.
    void change(std::mt19937& random) {
        GlyphStore* s = workspace.glyphStore;
        const int glyphs = s->glyphCount, rows = s->rowStride;
        const unsigned kind = random() % (s->fixedRows ? 10 : 12);
        beginStep(kind >= 8);
        if (kind < 5) {  // a pixel
            const int c = static_cast<int>(random() % glyphs),
                      r = static_cast<int>(random() % rows);
            noteGlyph(c);
            *glyphRow(c, r) ^= static_cast<uint8_t>(0x80 >> (random() % 8));
        } else if (kind < 7) {  // a glyph
            const int c = static_cast<int>(random() % glyphs);
            noteGlyph(c);
            for (int r = 0; r < rows; ++r) *glyphRow(c, r) = static_cast<uint8_t>(random());
        } else if (kind == 7) {  // the height and the name
            workspace.charHeight = static_cast<int16_t>(1 + random() % rows);
            noteShownFontName(("font" + std::to_string(random() % 1000)).c_str());
        } else if (kind < 10) {  // the whole font
            for (int c = 0; c < glyphs; ++c) {
                noteGlyph(c);
                for (int r = 0; r < rows; ++r) *glyphRow(c, r) = static_cast<uint8_t>(random());
            }
        } else if (kind == 10) {  // a glyph's characters, one taken from another glyph
            noteFontDetails();
            const uint32_t words[] = {characterEntryMark, 0x41 + random() % 40, characterEntryMark,
                                      0x400 + random() % 8, 0x301};
            const uint32_t counts[] = {0, 2, 5};  // none, one character, and a sequence
            int32_t takenFrom = 0;
            setGlyphCharacters(s, static_cast<int32_t>(random() % glyphs), words,
                               counts[random() % 3], &takenFrom);
        } else {  // the glyph count, a new font's: glyphs past it cleared
            const int count = 1 + static_cast<int>(random() % 512);
            noteFontDetails();
            for (int c = count; c < glyphs; ++c) {
                noteGlyph(c);
                for (int r = 0; r < rows; ++r) *glyphRow(c, r) = 0;
            }
            s->glyphCount = count;
        }
        endStep(nullptr);
    }

    static uintptr_t allocate(uint32_t bytes) { return reinterpret_cast<uintptr_t>(malloc(bytes)); }
    static void release(uintptr_t block) { free(reinterpret_cast<void*>(block)); }
    static void put(uintptr_t block, uint32_t at, const void* from, uint32_t bytes) {
        memcpy(reinterpret_cast<uint8_t*>(block) + at, from, bytes);
    }
    static void get(uintptr_t block, uint32_t at, void* to, uint32_t bytes) {
        memcpy(to, reinterpret_cast<const uint8_t*>(block) + at, bytes);
    }
    static constexpr GlyphPaging testPaging = {allocate, release, put, get};

    GlyphStore whole = {};
};

TEST_F(HistoryRing, EveryStepHeldUndoesAndRedoesThroughFullAndWrappedBlocks) {
    for (size_t bytes :
         {size_t{2048}, size_t{5000}, size_t{9000}, size_t{20000}, size_t{60000}, size_t{7000},
          size_t{40000}, size_t{200000}, size_t{50000}, size_t{30000}}) {
        SCOPED_TRACE(bytes);
        // The last five on a whole font of 32 rows whose glyph count and
        // characters change too, the last two of them paged.
        if (bytes == 7000) useWholeFontStore();
        if (bytes == 50000 || bytes == 30000) {
            freeGlyphStore(&whole);
            useWholeFontStore(true, bytes == 50000 ? 512 * 32 : 1024);
        }
        startHistoryOfSize(bytes);
        if (workspace.glyphStore->fixedRows) fillStorePattern();
        workspace.charHeight = 14;
        noteShownFontName("start");
        std::mt19937 random(static_cast<unsigned>(bytes));
        // states[i] is the font after the i-th change made; done counts the done ones.
        std::vector<FontState> states{now()};
        size_t done = 0;
        for (int round = 0; round < 3000; ++round) {
            SCOPED_TRACE(round);
            const unsigned what = random() % 8;
            if (what < 5) {
                const uint16_t before = fontState();
                change(random);
                if (fontState() == before) {
                    // A change that changed nothing is no step, and what could be redone stays.
                    ASSERT_TRUE(now() == states[done]);
                    continue;
                }
                states.resize(done + 1);
                states.push_back(now());
                ++done;
            } else if (what < 7) {
                if (undoStep(nullptr)) {
                    ASSERT_GT(done, 0u);
                    --done;
                    ASSERT_TRUE(now() == states[done]) << "undo to state " << done;
                }
            } else if (done + 1 < states.size()) {
                ASSERT_TRUE(redoStep(nullptr)) << "the step undone last is still there";
                ++done;
                ASSERT_TRUE(now() == states[done]) << "redo to state " << done;
            }
            ASSERT_LE(historySteps(), done);
        }
        // Back as far as the history holds, then all the way forward.
        const size_t held = historySteps();
        for (size_t i = 0; i < held; ++i) {
            ASSERT_TRUE(undoStep(nullptr));
            ASSERT_TRUE(now() == states[done - i - 1]) << "undo " << i;
        }
        EXPECT_FALSE(undoStep(nullptr));
        // Back at the start the font is unchanged; where the ring dropped
        // steps, it still differs from the start by theirs.
        EXPECT_EQ(fontChanged(), done != held);
        size_t at = done - held;
        while (redoStep(nullptr)) ASSERT_TRUE(now() == states[++at]);
        EXPECT_EQ(at + 1, states.size());
    }
}

// A full block holds about as many one-pixel steps as its size allows: the
// ring drops only the oldest to make room.
TEST_F(HistoryRing, AFullBlockKeepsItsNewestSteps) {
    startHistoryOfSize(4096);
    fillStorePattern();
    for (int i = 0; i < 2000; ++i) {
        beginStep(false);
        noteGlyph(static_cast<int16_t>(i % 256));
        *glyphRow(i % 256, i % 16) ^= 1;
        endStep(nullptr);
    }
    // A one-pixel step takes its 32-byte header and 4 bytes of entry.
    EXPECT_GE(historySteps(), 4096 / 36 - 2);
    EXPECT_LE(historySteps(), 4096 / 36);
}

}  // namespace
