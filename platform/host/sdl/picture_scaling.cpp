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

// Sixteen bytes in one vector of 16-bit lanes, each lane two bytes of a
// pixel: the even bytes mix in the lanes' low halves, the odd ones shifted
// down. A mix of two bytes never exceeds 255 x 256 + 128, so a lane holds it.
// The vector code needs no help from the optimiser; where the processor has
// 256-bit integer vectors (AVX2) a copy built for them takes a vector in one
// instruction, elsewhere in two.
using Lanes = uint16_t __attribute__((vector_size(32)));

__attribute__((target_clones("avx2", "default"))) void blendRows(const uint32_t* first,
                                                                 const uint32_t* second,
                                                                 uint32_t* out, int pixels, int w) {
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

void PictureScaler::setSizes(int sourceWidth, int sourceHeight, int width, int height) {
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    width_ = width;
    height_ = height;
    computeTaps(sourceWidth, width, &columns_);
    computeTaps(sourceHeight, height, &rows_);
    // Enlarged, every column shows a screen pixel and its right-hand
    // neighbour mixed at an eighth (a lone pixel at weight 0, where the
    // neighbour does not count), one of the few mixes of two palette colours.
    pairColumns_ = true;
    pairTaps_.resize(columns_.size());
    for (size_t x = 0; x < columns_.size(); ++x) {
        const Tap& tap = columns_[x];
        if (tap.weight != 0 && (!PaletteMixes::covers(tap.weight) || tap.b != tap.a + 1)) {
            pairColumns_ = false;
            break;
        }
        pairTaps_[x] = {static_cast<uint16_t>(tap.a), static_cast<uint16_t>(tap.weight / 32 * 256)};
    }
    // Then each screen pixel's columns (its lone ones, then the mix with
    // its neighbour) are one of a few kinds, and its pixels for each pair of
    // colours come from a table at once. Larger enlargements than a span
    // holds take a look-up for each column.
    spanColumns_ = pairColumns_;
    spanStarts_.assign(static_cast<size_t>(sourceWidth), 0);
    spanEntries_.assign(static_cast<size_t>(sourceWidth), 0);
    offsets_.resize(static_cast<size_t>(sourceWidth));
    spanKinds_.clear();
    size_t o = 0;
    for (int x = 0; spanColumns_ && x < sourceWidth; ++x) {
        const size_t first = o;
        int lone = 0, eighths = 0;
        while (o < columns_.size() && columns_[o].a == x && columns_[o].weight == 0) ++lone, ++o;
        if (o < columns_.size() && columns_[o].a == x) eighths = columns_[o++].weight / 32;
        if ((o < columns_.size() && columns_[o].a == x) || lone + (eighths != 0) > spanPixels) {
            spanColumns_ = false;
            break;
        }
        const uint16_t kind = static_cast<uint16_t>(lone * 8 + eighths);
        const auto known = std::find(spanKinds_.begin(), spanKinds_.end(), kind);
        const size_t index = static_cast<size_t>(known - spanKinds_.begin());
        if (known == spanKinds_.end()) spanKinds_.push_back(kind);
        spanStarts_[static_cast<size_t>(x)] = static_cast<uint32_t>(first);
        spanEntries_[static_cast<size_t>(x)] = static_cast<uint32_t>(first << 16 | index * 256);
    }
    if (o != columns_.size() || width > 0xFFFF || spanKinds_.size() > 0xFF) spanColumns_ = false;
    pairs_.resize(static_cast<size_t>(sourceWidth));
    // Room for the last span's whole table entry past the row's end.
    for (FilteredRow& kept : filtered_) {
        kept.index = -1;
        kept.pixels.resize(static_cast<size_t>(width) + spanPixels);
    }
    mixes_.reset();
}

// The mixes of the colours shown and the spans' pixels, made again when a
// program sets other colours.
void PictureScaler::prepareMixes(const Colours& colours) {
    if (mixes_ && mixedColours_ == colours) return;
    uint32_t palette[16];
    std::copy(colours.begin(), colours.end(), palette);
    mixes_ = std::make_unique<PaletteMixes>(palette);
    mixedColours_ = colours;
    runs_.resize(spanKinds_.size() * 256 * spanPixels);
    uint32_t* run = runs_.data();
    for (const uint16_t kind : spanKinds_) {
        const int lone = kind / 8, eighths = kind % 8;
        for (int pair = 0; pair < 256; ++pair, run += spanPixels) {
            const uint8_t a = static_cast<uint8_t>(pair >> 4), b = static_cast<uint8_t>(pair & 15);
            std::fill(run, run + spanPixels, mixes_->at(a, b, 0));
            if (eighths != 0) run[lone] = mixes_->at(a, b, eighths * 32);
        }
    }
}

// Columns [left, right) of the row whose pairs are in pairs_, each from the
// table of mixes.
void PictureScaler::lookUpColumns(uint32_t* line, int left, int right) const {
    const uint32_t* table = mixes_->step(0);
    const uint8_t* pairs = pairs_.data();
    const PairTap* columns = pairTaps_.data();
    for (int x = left; x < right; ++x) line[x] = table[columns[x].step + pairs[columns[x].pair]];
}

void PictureScaler::filterRow(const IndexedImage& screen, const uint8_t* row, uint32_t* line,
                              int left, int right) {
    if (pairColumns_) {
        const int width = sourceWidth_;
        uint8_t* pairs = pairs_.data();
        for (int x = 0; x + 1 < width; ++x)
            pairs[x] = static_cast<uint8_t>((row[x] & 0x0F) << 4 | (row[x + 1] & 0x0F));
        pairs[width - 1] = static_cast<uint8_t>((row[width - 1] & 0x0F) * 0x11);
        if (spanColumns_) {
            // Each screen pixel's entry for its pair of colours, then the
            // whole entry copied in order: what an entry holds past its
            // pixel's columns the next one writes over.
            const int first = columns_[static_cast<size_t>(left)].a;
            const int last = columns_[static_cast<size_t>(right) - 1].a;
            const uint32_t* entries = spanEntries_.data();
            uint32_t* spans = offsets_.data();
            for (int x = first; x <= last; ++x) spans[x] = entries[x] + pairs[x];
            // Whole entries where they end within the columns drawn, the
            // columns before and after them one at a time.
            const uint32_t* starts = spanStarts_.data();
            int x = first;
            if (starts[x] < static_cast<uint32_t>(left)) ++x;
            int end = last + 1;
            while (end > x && starts[end - 1] + spanPixels > static_cast<uint32_t>(right)) --end;
            const int middle = x < end ? static_cast<int>(starts[x]) : right;
            lookUpColumns(line, left, middle);
            const uint32_t* runs = runs_.data();
#pragma GCC unroll 4
            for (; x < end; ++x) {
                const uint32_t span = spans[x];
                std::memcpy(line + (span >> 16), runs + (span & 0xFFFF) * spanPixels,
                            spanPixels * sizeof(uint32_t));
            }
            if (x <= last)
                lookUpColumns(line, std::max(middle, static_cast<int>(starts[x])), right);
            return;
        }
        const uint32_t* table = mixes_->step(0);
        const PairTap* columns = pairTaps_.data();
        for (int x = left; x < right; ++x)
            line[x] = table[columns[x].step + pairs[columns[x].pair]];
        return;
    }
    // Made smaller, the free weights are blended.
    const Tap* columns = columns_.data();
    for (int x = left; x < right; ++x) {
        const Tap& tap = columns[x];
        line[x] = blend(screen.colours[row[tap.a] & 0x0F], screen.colours[row[tap.b] & 0x0F],
                        static_cast<uint32_t>(tap.weight));
    }
}

// Screen row `index` filtered: one of the two rows kept for the frame being
// drawn when it is that row or shows the same pixels, else filtered now into
// the one used less recently.
const uint32_t* PictureScaler::filtered(const IndexedImage& screen, int index, int left, int right,
                                        uint32_t* into) {
    const size_t rowLength = static_cast<size_t>(sourceWidth_);
    const uint8_t* row = screen.pixels.data() + static_cast<size_t>(index) * rowLength;
    // The columns drawn read only the screen pixels from the first's a to
    // the last's b.
    const size_t from = static_cast<size_t>(columns_[static_cast<size_t>(left)].a);
    const size_t length =
        static_cast<size_t>(columns_[static_cast<size_t>(right) - 1].b) + 1 - from;
    for (int i = 0; i < 2; ++i) {
        const FilteredRow& kept = filtered_[i];
        if (kept.index == index ||
            (kept.index >= 0 &&
             std::memcmp(screen.pixels.data() + static_cast<size_t>(kept.index) * rowLength + from,
                         row + from, length) == 0)) {
            nextFiltered_ = i ^ 1;
            return kept.at;
        }
    }
    FilteredRow& kept = filtered_[nextFiltered_];
    nextFiltered_ ^= 1;
    kept.index = index;
    uint32_t* line = into ? into : kept.pixels.data();
    filterRow(screen, row, line, left, right);
    kept.at = line;
    return line;
}

void PictureScaler::draw(const IndexedImage& screen, int left, int right, int top, int bottom,
                         uint32_t* out, size_t pitch) {
    if (left >= right || top >= bottom) return;
    if (pairColumns_) prepareMixes(screen.colours);
    for (FilteredRow& kept : filtered_) kept.index = -1;
    const size_t rowBytes = static_cast<size_t>(right - left) * sizeof(uint32_t);
    for (int y = top; y < bottom; ++y) {
        const Tap& tap = rows_[static_cast<size_t>(y)];
        uint32_t* line = out + static_cast<size_t>(y) * pitch;
        // A screen row not filtered yet goes straight into the first output
        // row that shows it alone: this one, or the next after a mix.
        const uint32_t* first =
            filtered(screen, tap.a, left, right, tap.weight == 0 ? line : nullptr);
        if (tap.weight == 0) {
            if (first != line) std::memcpy(line + left, first + left, rowBytes);
            continue;
        }
        const Tap* next = y + 1 < bottom ? &rows_[static_cast<size_t>(y) + 1] : nullptr;
        const uint32_t* second =
            filtered(screen, tap.b, left, right,
                     next && next->weight == 0 && next->a == tap.b ? line + pitch : nullptr);
        // Two rows of the same pixels mix to those pixels.
        if (second == first)
            std::memcpy(line + left, first + left, rowBytes);
        else
            blendRows(first + left, second + left, line + left, right - left, tap.weight);
    }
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
