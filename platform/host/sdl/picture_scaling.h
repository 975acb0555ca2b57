// The arithmetic of the window's picture, apart from the window: the 4:3
// area of the output that shows the screen, and the taps and mixes that
// enlarge (or shrink) the screen's pixels into it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/adapter/adapter.h"

namespace host {

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

// The part of a width x height output that shows the screen: the largest
// centred 4:3 rectangle.
Area screenArea(int width, int height);

// One output coordinate of the picture along an axis: the two screen pixels
// (a, b) whose colours it mixes, with `weight` of 256 parts for b.
struct Tap {
    int a = 0, b = 0, weight = 0;
};

// The taps of `outputLength` output pixels showing `sourceLength` screen
// pixels. Enlarging, each output pixel takes the colour of the screen pixel
// it lies on, or, where it straddles the edge between two, their mix in
// proportion to how much of it each covers, rounded to eighths: edges stay
// sharp (at most one mixed output pixel at each edge, placed to within a
// sixteenth of an output pixel), every screen pixel keeps its width to within
// one output pixel, and two colours meet in at most seven mixes, which keeps
// the 16-colour picture to far fewer colours than free mixing. Making
// smaller, the screen is sampled with linear filtering at each output
// pixel's centre, edges clamped.
void computeTaps(int sourceLength, int outputLength, std::vector<Tap>* taps);

// (256 - w) parts of each pixel of `first` and w parts of `second`, channel
// by channel, rounded as blend does.
void blendRows(const uint32_t* first, const uint32_t* second, uint32_t* out, int pixels, int w);

// (256 - w) parts of colour a and w parts of b, each channel rounded, two
// channels in one multiply.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t v = 256 - w;
    const uint32_t redBlue = ((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8;
    const uint32_t green = ((a & 0x00FF00) * v + (b & 0x00FF00) * w + 0x008000) >> 8;
    return (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

// Every mix of two of the 16 palette colours at each of the eight cover
// steps an enlarged picture's edges take (weights 0, 32, ..., 256): the
// colour of a tap in one look-up, the same as blend gives.
class PaletteMixes {
  public:
    explicit PaletteMixes(const uint32_t (&palette)[16]);
    // The mix of colours a and b (0 to 15) at `weight`, a multiple of 32.
    uint32_t at(uint8_t a, uint8_t b, int weight) const {
        return mixes_[weight >> 5][a & 0x0F][b & 0x0F];
    }
    static bool covers(int weight) { return (weight & 31) == 0; }
    // All the mixes at one cover step (weight >> 5): the mix of a and b is
    // at (a << 4) | b.
    const uint32_t* step(int index) const { return &mixes_[index][0][0]; }

  private:
    uint32_t mixes_[9][16][16];
};

// The whole screen in the palette's colours (0xRRGGBB) as the window draws
// it into a width x height area: each row filtered across by the columns'
// taps, then two such rows mixed by the row's tap.
std::vector<uint32_t> scalePicture(const IndexedImage& screen, const uint32_t (&palette)[16],
                                   int width, int height);

// The window's picture drawn fast, pixel for pixel what scalePicture gives:
// the taps made once for each pair of sizes; each screen row filtered across
// once into a row of its own (a screen row the same as one of the last two
// filtered is not filtered again), enlarged a screen pixel at a time from a
// table of what its columns show for each pair of neighbours' colours; each
// output row a copy of one filtered row or the mix of two.
class PictureScaler {
  public:
    // A screen of sourceWidth x sourceHeight pixels shown in width x height.
    void setSizes(int sourceWidth, int sourceHeight, int width, int height);
    const std::vector<Tap>& columns() const { return columns_; }
    const std::vector<Tap>& rows() const { return rows_; }
    // Output columns [left, right) of output rows [top, bottom) of the picture
    // of `screen` (of the size set), into `out` (the output's pixel 0, 0),
    // whose rows lie `pitch` pixels apart.
    void draw(const IndexedImage& screen, int left, int right, int top, int bottom, uint32_t* out,
              size_t pitch);

  private:
    // An enlarged picture's column: the screen pixel a (with a + 1) and the
    // start of the table of mixes at the tap's eighth.
    struct PairTap {
        uint16_t pair = 0, step = 0;
    };
    // Each screen pixel's span: the output columns whose taps start at it,
    // from its start, its lone columns then at most one mix with its
    // right-hand neighbour, together at most spanPixels. Its entry: the
    // start in the upper 16 bits, in the lower where its pixels for each
    // pair of neighbours' colours start in runs_ (in spans).
    static constexpr int spanPixels = 4;
    struct FilteredRow {
        int index = -1;                // the screen row, -1 for none
        const uint32_t* at = nullptr;  // its pixels: `pixels` or an output row
        std::vector<uint32_t> pixels;
    };
    const uint32_t* filtered(const IndexedImage& screen, int index, int left, int right,
                             uint32_t* into);
    void lookUpColumns(uint32_t* line, int left, int right) const;
    void filterRow(const IndexedImage& screen, const uint8_t* row, uint32_t* line, int left,
                   int right);
    void prepareMixes(const Colours& colours);

    int sourceWidth_ = 0, sourceHeight_ = 0, width_ = 0, height_ = 0;
    std::vector<Tap> columns_, rows_;
    std::vector<PairTap> pairTaps_;
    bool pairColumns_ = false;  // every column is a pair at an eighth
    bool spanColumns_ = false;  // and every screen pixel's columns fit a span
    std::vector<uint32_t> spanStarts_, spanEntries_;
    std::vector<uint32_t> offsets_;  // a screen row's entries for its pairs of colours
    // The kinds of span (lone columns, and the mix's eighth or 0) and the
    // pixels of each kind for each pair of colours, spanPixels each.
    std::vector<uint16_t> spanKinds_;
    std::vector<uint32_t> runs_;
    std::vector<uint8_t> pairs_;  // a screen row's neighbours, (x << 4) | (x + 1)
    FilteredRow filtered_[2];
    int nextFiltered_ = 0;
    std::unique_ptr<PaletteMixes> mixes_;
    Colours mixedColours_{};
};

// The output range [*begin, *end) whose taps read screen pixels in
// [first, last]; taps only ever move forward, so the range is contiguous.
void outputRange(const std::vector<Tap>& taps, int first, int last, int* begin, int* end);

}  // namespace host
