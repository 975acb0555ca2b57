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

namespace {

// Each output pixel as the taps define it, one at a time: the two screen
// pixels of each of the row's two screen rows mixed by the column's tap,
// then those two mixed by the row's.
uint32_t referencePixel(const host::IndexedImage& screen, const std::vector<host::Tap>& columns,
                        const std::vector<host::Tap>& rows, int x, int y) {
    const host::Tap& c = columns[static_cast<size_t>(x)];
    const host::Tap& r = rows[static_cast<size_t>(y)];
    auto across = [&](int row) {
        return host::blend(screen.colours[screen.at(c.a, row) & 0x0F],
                           screen.colours[screen.at(c.b, row) & 0x0F],
                           static_cast<uint32_t>(c.weight));
    };
    return host::blend(across(r.a), across(r.b), static_cast<uint32_t>(r.weight));
}

// A screen with runs of one colour, lone pixels, rows repeated and rows
// alike but for one pixel, bytes with bits above the colour's, and (with
// `ownColours`) a program's palette.
host::IndexedImage varied(int width, int height, uint32_t seed, bool ownColours) {
    host::IndexedImage screen{width, height,
                              std::vector<uint8_t>(static_cast<size_t>(width) * height)};
    uint32_t state = seed;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int y = 0; y < height; ++y) {
        uint8_t* row = screen.pixels.data() + static_cast<size_t>(y) * width;
        if (y > 0 && next() % 4 == 0) {
            std::copy(row - width, row, row);
            if (next() % 2) row[next() % static_cast<uint32_t>(width)] ^= 0x05;
            continue;
        }
        for (int x = 0; x < width;) {
            const int run = 1 + static_cast<int>(next() % (next() % 3 == 0 ? 40 : 3));
            const uint8_t colour = static_cast<uint8_t>(next() >> 24);
            for (int i = 0; i < run && x < width; ++i) row[x++] = colour;
        }
    }
    if (ownColours)
        for (int i = 0; i < 16; ++i) screen.colours[static_cast<size_t>(i)] = next() & 0xFFFFFF;
    return screen;
}

// The window's fast picture, byte for byte what the taps give, at sizes
// that shrink, keep, enlarge by whole and by broken factors and by more than
// four, with odd sizes, whole and in parts, in its colours and a program's.
TEST(PictureScaling, TheScalersPictureIsThePixelsTheTapsGive) {
    struct Size {
        int screenWidth, screenHeight, width, height;
    } sizes[] = {
        {640, 350, 960, 720},   {640, 350, 640, 350},   {640, 350, 320, 240},
        {640, 350, 777, 555},   {640, 350, 1440, 1080}, {640, 350, 2560, 1920},
        {640, 350, 2880, 2160}, {640, 480, 641, 481},   {720, 400, 1000, 750},
        {320, 200, 960, 720},   {641, 351, 963, 723},   {640, 350, 1279, 349},
        {80, 25, 333, 97},      {640, 350, 400, 700},   {1, 1, 7, 5},
    };
    constexpr uint32_t sentinel = 0xDEADBEEF;
    for (const Size& size : sizes) {
        host::PictureScaler scaler;
        scaler.setSizes(size.screenWidth, size.screenHeight, size.width, size.height);
        const size_t pitch = static_cast<size_t>(size.width) + 3;
        std::vector<uint32_t> out(pitch * static_cast<size_t>(size.height) + 3);
        struct Part {
            int left, right, top, bottom;
        } parts[] = {{0, size.width, 0, size.height},
                     {size.width / 3, size.width * 2 / 3 + 1, size.height / 5, size.height / 2},
                     {size.width - 1, size.width, 0, 1},
                     {1, 2, size.height - 2, size.height}};
        for (int frame = 0; frame < 3; ++frame) {
            const host::IndexedImage screen =
                varied(size.screenWidth, size.screenHeight, static_cast<uint32_t>(frame * 77 + 1),
                       frame == 1);
            for (const Part& part : parts) {
                SCOPED_TRACE(testing::Message()
                             << size.screenWidth << "x" << size.screenHeight << " in " << size.width
                             << "x" << size.height << ", frame " << frame << ", columns "
                             << part.left << "-" << part.right << ", rows " << part.top << "-"
                             << part.bottom);
                std::fill(out.begin(), out.end(), sentinel);
                scaler.draw(screen, part.left, part.right, part.top, part.bottom, out.data(),
                            pitch);
                int wrong = 0;
                std::string first;
                for (int y = 0; y < size.height; ++y)
                    for (size_t x = 0; x < pitch; ++x) {
                        const bool inside = y >= part.top && y < part.bottom &&
                                            static_cast<int>(x) >= part.left &&
                                            static_cast<int>(x) < part.right;
                        const uint32_t want =
                            inside ? referencePixel(screen, scaler.columns(), scaler.rows(),
                                                    static_cast<int>(x), y)
                                   : sentinel;
                        if (out[static_cast<size_t>(y) * pitch + x] != want && wrong++ == 0)
                            first = std::to_string(x) + "," + std::to_string(y);
                    }
                EXPECT_EQ(wrong, 0) << "first at " << first;
            }
        }
    }
}

}  // namespace
