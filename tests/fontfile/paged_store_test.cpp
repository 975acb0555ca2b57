// A paged glyph store over plain memory that counts what goes to and from
// it: a window that was only read goes back with nothing written, and a
// change made through any window is in the font after any number of window
// switches, reads and store growths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "fontfile/font_model.h"

namespace {

struct Traffic {
    int puts = 0, gets = 0;
};
Traffic traffic;

uintptr_t allocate(uint32_t bytes) {
    return reinterpret_cast<uintptr_t>(malloc(bytes));
}
void release(uintptr_t block) {
    free(reinterpret_cast<void*>(block));
}
void put(uintptr_t block, uint32_t at, const void* from, uint32_t bytes) {
    ++traffic.puts;
    memcpy(reinterpret_cast<uint8_t*>(block) + at, from, bytes);
}
void get(uintptr_t block, uint32_t at, void* to, uint32_t bytes) {
    ++traffic.gets;
    memcpy(to, reinterpret_cast<const uint8_t*>(block) + at, bytes);
}
constexpr GlyphPaging countedPaging = {allocate, release, put, get};

class PagedStore : public ::testing::Test {
  protected:
    // 512 glyphs of 16 rows through a window of 8 glyphs of 32 rows (16 of
    // 16), each glyph's rows from its number.
    void SetUp() override {
        ASSERT_TRUE(initPagedGlyphStore(&store, &countedPaging, 8 * 32, 512 * 16));
        ASSERT_TRUE(reserveGlyphs(&store, 512, 16));
        store.glyphCount = 512;
        for (int32_t g = 0; g < 512; ++g)
            for (int r = 0; r < 16; ++r) glyphRows(&store, g)[r] = pattern(g, r);
        // The last window written goes back with the next switch.
        glyphRowsToRead(&store, 0);
        traffic = {};
    }
    void TearDown() override { freeGlyphStore(&store); }

    static uint8_t pattern(int32_t g, int r) { return static_cast<uint8_t>(g * 7 + r); }

    GlyphStore store = {};
};

TEST_F(PagedStore, WindowsOnlyReadAreNeverWrittenBack) {
    // Every glyph, forwards, backwards and by jumps, as the panel, the
    // preview and the grid reach them.
    std::vector<int32_t> order;
    for (int32_t g = 0; g < 512; ++g) order.push_back(g);
    for (int32_t g = 511; g >= 0; --g) order.push_back(g);
    for (int32_t g = 0; g < 512; ++g) order.push_back((g * 37) % 512);
    for (int32_t g : order)
        for (int r = 0; r < 16; ++r)
            ASSERT_EQ(glyphRowsToRead(&store, g)[r], pattern(g, r)) << "glyph " << g;
    EXPECT_EQ(traffic.puts, 0);
    EXPECT_GT(traffic.gets, 2 * 512 / 16) << "the windows were brought in";
}

TEST_F(PagedStore, AChangeSurvivesEveryWindowSwitch) {
    // Random changes, each through glyphRows, between runs of reads that move
    // the window elsewhere; a wider stride on the way moves every glyph.
    std::mt19937 random(7);
    std::vector<uint8_t> expected(512 * 32, 0);
    for (int32_t g = 0; g < 512; ++g)
        for (int r = 0; r < 16; ++r) expected[g * 32 + r] = pattern(g, r);
    for (int round = 0; round < 4000; ++round) {
        if (round == 2000) ASSERT_TRUE(reserveGlyphs(&store, 1024, 32));
        const int32_t glyph = static_cast<int32_t>(random() % 512);
        const int row = static_cast<int>(random() % 16);
        const uint8_t value = static_cast<uint8_t>(random());
        glyphRows(&store, glyph)[row] = value;
        expected[glyph * 32 + row] = value;
        // A read in the same window keeps the change in it; one elsewhere
        // puts it back first.
        const int32_t elsewhere = static_cast<int32_t>(random() % 512);
        ASSERT_EQ(glyphRowsToRead(&store, glyph)[row], value);
        ASSERT_EQ(glyphRowsToRead(&store, elsewhere)[row], expected[elsewhere * 32 + row]);
    }
    const int32_t stride = store.rowStride;
    for (int32_t g = 0; g < 512; ++g)
        for (int r = 0; r < stride; ++r)
            ASSERT_EQ(glyphRowsToRead(&store, g)[r], expected[g * 32 + r])
                << "glyph " << g << " row " << r;
}

}  // namespace
