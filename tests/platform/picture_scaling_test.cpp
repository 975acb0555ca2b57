// The arithmetic of the window's picture on its own: the 4:3 area, the taps
// that enlarge the screen with sharp edges (or shrink it), the output range
// a change of pixels reaches, and the mixes of two colours.
#include "platform/host/sdl/picture_scaling.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/adapter/adapter.h"

namespace {

TEST(PictureScaling, TheAreaIsTheLargestCentred4To3Rectangle) {
    struct Case {
        int width, height;
        host::Area area;
    } cases[] = {{960, 720, {0, 0, 960, 720}},
                 {1920, 1080, {240, 0, 1440, 1080}},
                 {800, 1000, {0, 200, 800, 600}},
                 {641, 480, {0, 0, 640, 480}}};
    for (const Case& c : cases) {
        const host::Area a = host::screenArea(c.width, c.height);
        EXPECT_EQ(a.x, c.area.x) << c.width << "x" << c.height;
        EXPECT_EQ(a.y, c.area.y) << c.width << "x" << c.height;
        EXPECT_EQ(a.w, c.area.w) << c.width << "x" << c.height;
        EXPECT_EQ(a.h, c.area.h) << c.width << "x" << c.height;
    }
}

// Enlarging: every output pixel shows one screen pixel or mixes two
// neighbours in eighths, at most one mixed pixel at each edge, in order; each
// screen pixel covers its share of the output to within the rounding of its
// two edges to eighths.
TEST(PictureScaling, EnlargingKeepsEdgesSharpInEighths) {
    for (auto [source, output] : {std::pair{640, 960}, std::pair{350, 720}, std::pair{640, 1440},
                                  std::pair{350, 351}, std::pair{640, 640}}) {
        SCOPED_TRACE(testing::Message() << source << " -> " << output);
        std::vector<host::Tap> taps;
        host::computeTaps(source, output, &taps);
        ASSERT_EQ(taps.size(), static_cast<size_t>(output));
        std::vector<double> cover(static_cast<size_t>(source));
        std::vector<int> mixesAtEdge(static_cast<size_t>(source));
        int previousA = 0;
        for (int o = 0; o < output; ++o) {
            const host::Tap& t = taps[static_cast<size_t>(o)];
            ASSERT_GE(t.a, previousA);
            ASSERT_LT(t.b, source);
            ASSERT_EQ(t.weight % 32, 0);
            const bool mixed = t.weight != 0;
            ASSERT_EQ(mixed, t.b == t.a + 1) << o;
            if (mixed) {
                ASSERT_EQ(++mixesAtEdge[static_cast<size_t>(t.a)], 1) << "edge after " << t.a;
            }
            cover[static_cast<size_t>(t.a)] += (256 - t.weight) / 256.0;
            if (mixed) cover[static_cast<size_t>(t.b)] += t.weight / 256.0;
            previousA = t.a;
        }
        const double each = static_cast<double>(output) / source;
        for (int p = 0; p < source; ++p)
            EXPECT_NEAR(cover[static_cast<size_t>(p)], each, 0.125 + 1e-9) << "screen pixel " << p;
    }
}

TEST(PictureScaling, ShrinkingSamplesBetweenNeighbours) {
    std::vector<host::Tap> taps;
    host::computeTaps(640, 320, &taps);
    ASSERT_EQ(taps.size(), 320u);
    for (int o = 0; o < 320; ++o) {
        const host::Tap& t = taps[static_cast<size_t>(o)];
        // The centre of output pixel o lies between screen pixels 2o and 2o + 1.
        EXPECT_EQ(t.a, 2 * o) << o;
        EXPECT_EQ(t.b, 2 * o + 1) << o;
        EXPECT_EQ(t.weight, 128) << o;
    }
}

TEST(PictureScaling, AChangeReachesTheOutputThatReadsIt) {
    std::vector<host::Tap> taps;
    host::computeTaps(640, 960, &taps);
    int begin = 0, end = 0;
    host::outputRange(taps, 10, 10, &begin, &end);
    for (int o = 0; o < 960; ++o) {
        const host::Tap& t = taps[static_cast<size_t>(o)];
        const bool reads = t.a == 10 || t.b == 10;
        EXPECT_EQ(reads, o >= begin && o < end) << o;
    }
}

TEST(PictureScaling, MixesRoundEachChannelAndRowsMixAsPixelsDo) {
    const uint32_t a = 0x00AA5500, b = 0x0055FFAA;
    EXPECT_EQ(host::blend(a, b, 0), a);
    EXPECT_EQ(host::blend(a, a, 96), a);
    EXPECT_EQ(host::blend(0x000000, 0xFFFFFF, 128), 0x808080u);
    std::vector<uint32_t> first(37), second(37), out(37);
    for (size_t i = 0; i < first.size(); ++i) {
        first[i] = static_cast<uint32_t>(i * 0x010203) & 0xFFFFFF;
        second[i] = static_cast<uint32_t>(0xFFFFFF - i * 0x030201) & 0xFFFFFF;
    }
    for (int w : {0, 32, 100, 224, 256}) {
        host::blendRows(first.data(), second.data(), out.data(), 37, w);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i] & 0xFFFFFF, host::blend(first[i], second[i], static_cast<uint32_t>(w)))
                << "w " << w << " pixel " << i;
    }
}

}  // namespace

// The table of an enlarged picture's mixes gives each pair of palette
// colours at each eighth just what blend gives.
TEST(PictureScaling, PaletteMixesAreTheBlendsOfEachPairAtEachEighth) {
    const host::PaletteMixes mixes(host::egaPalette);
    for (int weight = 0; weight <= 256; weight += 32)
        for (uint8_t a = 0; a < 16; ++a)
            for (uint8_t b = 0; b < 16; ++b)
                ASSERT_EQ(mixes.at(a, b, weight),
                          host::blend(host::egaPalette[a], host::egaPalette[b],
                                      static_cast<uint32_t>(weight)))
                    << int(a) << " " << int(b) << " " << weight;
    EXPECT_TRUE(host::PaletteMixes::covers(96));
    EXPECT_FALSE(host::PaletteMixes::covers(100));
}
