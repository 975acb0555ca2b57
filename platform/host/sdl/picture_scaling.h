// The arithmetic of the window's picture, apart from the window: the 4:3
// area of the output that shows the screen, and the taps and mixes that
// enlarge (or shrink) the screen's pixels into it.
#pragma once

#include <cstdint>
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

// The output range [*begin, *end) whose taps read screen pixels in
// [first, last]; taps only ever move forward, so the range is contiguous.
void outputRange(const std::vector<Tap>& taps, int first, int last, int* begin, int* end);

}  // namespace host
