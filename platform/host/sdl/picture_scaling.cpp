// The arithmetic of the window's picture (see picture_scaling.h).
#include "platform/host/sdl/picture_scaling.h"

#include <algorithm>
#include <cstring>

namespace host {

Area screenArea(int width, int height) {
    Area area;
    if (static_cast<long>(width) * 3 > static_cast<long>(height) * 4) {
        area.h = height;
        area.w = height * 4 / 3;
    } else {
        area.w = width;
        area.h = width * 3 / 4;
    }
    area.x = (width - area.w) / 2;
    area.y = (height - area.h) / 2;
    return area;
}

void computeTaps(int sourceLength, int outputLength, std::vector<Tap>* taps) {
    taps->resize(static_cast<size_t>(outputLength));
    if (outputLength >= sourceLength) {
        // Output pixel o covers [o, o + 1) x sourceLength / outputLength
        // screen pixels: in units of 1 / outputLength, [o * s, (o + 1) * s).
        const int64_t s = sourceLength, n = outputLength;
        for (int o = 0; o < outputLength; ++o) {
            const int64_t end = (o + 1) * s;
            Tap& tap = (*taps)[static_cast<size_t>(o)];
            tap.a = tap.b = static_cast<int>(o * s / n);
            tap.weight = 0;
            const int64_t edge = (tap.a + 1) * n;
            if (end > edge && tap.a + 1 < sourceLength) {
                // The part of the output pixel past the edge of screen pixel
                // a, in eighths (it is less than the whole pixel).
                const int eighths = static_cast<int>(((end - edge) * 8 + s / 2) / s);
                if (eighths == 8) {
                    tap.a = tap.b = tap.a + 1;
                } else if (eighths > 0) {
                    tap.b = tap.a + 1;
                    tap.weight = eighths * 32;
                }
            }
        }
        return;
    }
    const int64_t denominator = 2 * static_cast<int64_t>(outputLength);
    for (int o = 0; o < outputLength; ++o) {
        // The sample point, less half a pixel, in 1/denominator pixels.
        const int64_t position = (2 * static_cast<int64_t>(o) + 1) * sourceLength - outputLength;
        const int64_t floorPosition = position < 0 ? -1 : position / denominator;
        const int64_t fraction = position - floorPosition * denominator;
        Tap& tap = (*taps)[static_cast<size_t>(o)];
        tap.a = static_cast<int>(std::clamp<int64_t>(floorPosition, 0, sourceLength - 1));
        tap.b = static_cast<int>(std::clamp<int64_t>(floorPosition + 1, 0, sourceLength - 1));
        tap.weight = tap.a == tap.b ? 0 : static_cast<int>(fraction * 256 / denominator);
        if (tap.weight == 0) tap.b = tap.a;
    }
}

// Eight bytes in one vector of 16-bit lanes, each lane two bytes of a pixel:
// the even bytes mix in the lanes' low halves, the odd ones shifted down.
// A mix of two bytes never exceeds 255 x 256 + 128, so a lane holds it, and
// the vector code needs no help from the optimiser (it is as fast at -O2).
using Lanes = uint16_t __attribute__((vector_size(16)));

void blendRows(const uint32_t* first, const uint32_t* second, uint32_t* out, int pixels, int w) {
    const Lanes wb = Lanes{} + static_cast<uint16_t>(w);
    const Lanes wa = Lanes{} + static_cast<uint16_t>(256 - w);
    const Lanes half = Lanes{} + static_cast<uint16_t>(128);
    const Lanes low = Lanes{} + static_cast<uint16_t>(0x00FF);
    constexpr int pixelsALanes = sizeof(Lanes) / sizeof(uint32_t);
    int i = 0;
    for (; i + pixelsALanes <= pixels; i += pixelsALanes) {
        Lanes a, b;
        std::memcpy(&a, first + i, sizeof a);
        std::memcpy(&b, second + i, sizeof b);
        const Lanes even = ((a & low) * wa + (b & low) * wb + half) >> 8;
        const Lanes odd = ((a >> 8) * wa + (b >> 8) * wb + half) & ~low;
        const Lanes mixed = even | odd;
        std::memcpy(out + i, &mixed, sizeof mixed);
    }
    // The last pixels a word at a time, two channels in each multiply.
    for (; i < pixels; ++i) {
        const uint32_t a = first[i], b = second[i];
        const uint32_t wa32 = static_cast<uint32_t>(256 - w), wb32 = static_cast<uint32_t>(w);
        const uint32_t even = ((a & 0xFF00FF) * wa32 + (b & 0xFF00FF) * wb32 + 0x800080) >> 8;
        const uint32_t odd = ((a >> 8) & 0xFF00FF) * wa32 + ((b >> 8) & 0xFF00FF) * wb32 + 0x800080;
        out[i] = (even & 0xFF00FF) | (odd & 0xFF00FF00);
    }
}

PaletteMixes::PaletteMixes(const uint32_t (&palette)[16]) {
    for (int step = 0; step <= 8; ++step)
        for (int a = 0; a < 16; ++a)
            for (int b = 0; b < 16; ++b)
                mixes_[step][a][b] =
                    blend(palette[a], palette[b], static_cast<uint32_t>(step * 32));
}

void outputRange(const std::vector<Tap>& taps, int first, int last, int* begin, int* end) {
    const int length = static_cast<int>(taps.size());
    int o = 0;
    while (o < length && taps[static_cast<size_t>(o)].b < first) ++o;
    *begin = o;
    while (o < length && taps[static_cast<size_t>(o)].a <= last) ++o;
    *end = o;
}

std::vector<uint32_t> scalePicture(const IndexedImage& screen, const uint32_t (&palette)[16],
                                   int width, int height) {
    std::vector<Tap> columns, rows;
    computeTaps(screen.width, width, &columns);
    computeTaps(screen.height, height, &rows);
    auto filtered = [&](int y, uint32_t* out) {
        for (int x = 0; x < width; ++x) {
            const Tap& t = columns[static_cast<size_t>(x)];
            out[x] = blend(palette[screen.at(t.a, y) & 0x0F], palette[screen.at(t.b, y) & 0x0F],
                           static_cast<uint32_t>(t.weight));
        }
    };
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    std::vector<uint32_t> second(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        const Tap& t = rows[static_cast<size_t>(y)];
        uint32_t* line = picture.data() + static_cast<size_t>(y) * width;
        filtered(t.a, line);
        if (t.weight == 0) continue;
        filtered(t.b, second.data());
        blendRows(line, second.data(), line, width, t.weight);
    }
    return picture;
}

}  // namespace host
