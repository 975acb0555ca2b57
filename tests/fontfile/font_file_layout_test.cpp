/*
 * Checks the arithmetic that ties a font file's size to its glyph height, in both directions, and
 * the identification text and end byte at its start.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fontfile/font_file.h"

namespace {

TEST(GlyphHeightFromSize, FollowsTheSizeRule) {
    struct Case {
        int32_t size;
        int16_t height;
    };
    // The expected heights follow (size - 49) / 256, cut towards zero: 4400 gives 4351 / 256 = 16
    // and 4401 gives 17, while -1 gives 0.
    const Case cases[] = {
        {0, 0},
        {48, 0},
        {49, 0},
        {304, 0},
        {305, 1},
        {2097, 8},
        {3633, 14},
        {3633 + 1, 14},
        {3633 + 255, 14},
        {3633 + 256, 15},
        {4145, 16},
        {4400, 16},
        {4401, 17},
        {-1, 0},
        {-256 + 49, -1},
        {INT32_MAX, static_cast<int16_t>(8388607)},
        // The subtraction wraps instead of overflowing.
        {INT32_MIN, static_cast<int16_t>((INT32_MAX - 48) / 256)},
    };
    for (const Case& c : cases) EXPECT_EQ(glyphHeightFromSize(c.size), c.height) << c.size;
}

TEST(FontFileLayout, HeaderIsIdentificationTextAndEndByte) {
    EXPECT_EQ(std::memcmp(fontFileIdText, "GLYMORA definition file ", 24), 0);
    for (int i = 24; i < 48; ++i) EXPECT_TRUE(fontFileIdText[i] >= 32 && fontFileIdText[i] < 127);
    EXPECT_EQ(fontFileEndOfText, 0x1A);
    EXPECT_EQ(fontFileBytes(8), 2097);
    EXPECT_EQ(fontFileBytes(14), 3633);
    EXPECT_EQ(fontFileBytes(16), 4145);
    // The size for height h is 49 + 256 * h, so each height must come back exactly.
    for (int h = 1; h <= 16; ++h) EXPECT_EQ(glyphHeightFromSize(fontFileBytes(h)), h);
}

}  // namespace
