// Far memory as the history uses it: what is written at a place is read back
// there, and moves within a block, overlapping either way, are those of
// memmove, over a block larger than a DOS segment.
#include "platform/far_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

TEST(FarMemory, WritesReadsAndMovesAsPlainMemoryDoes) {
    constexpr uint32_t bytes = 3 * 65536 + 100;
    ASSERT_GE(farBytesAvailable(), bytes);
    const FarBlock block = farAllocate(bytes);
    ASSERT_NE(block, FarBlock{0});
    std::vector<uint8_t> expected(bytes);
    std::mt19937 random(37);
    for (auto& b : expected) b = static_cast<uint8_t>(random());
    farWrite(block, 0, expected.data(), bytes);
    for (int round = 0; round < 300; ++round) {
        const uint32_t length = static_cast<uint32_t>(random() % 70000);
        const uint32_t from = static_cast<uint32_t>(random() % (bytes - length));
        // Near the source half the time, so that the parts overlap.
        const uint32_t span = round % 2 ? 600 : bytes - length;
        uint32_t to = from + static_cast<uint32_t>(random() % span) - span / 2;
        if (to > bytes - length) to = from;
        switch (round % 3) {
            case 0: {
                std::vector<uint8_t> part(length);
                for (auto& b : part) b = static_cast<uint8_t>(random());
                farWrite(block, to, part.data(), length);
                std::memcpy(expected.data() + to, part.data(), length);
                break;
            }
            case 1:
                farMove(block, to, from, length);
                std::memmove(expected.data() + to, expected.data() + from, length);
                break;
            default: {
                std::vector<uint8_t> part(length + 2, 0xA5);
                farRead(block, from, part.data() + 1, length);
                ASSERT_EQ(0, std::memcmp(part.data() + 1, expected.data() + from, length));
                ASSERT_EQ(0xA5, part[0]);
                ASSERT_EQ(0xA5, part[length + 1]);
            }
        }
    }
    std::vector<uint8_t> all(bytes);
    farRead(block, 0, all.data(), bytes);
    EXPECT_EQ(all, expected);
    farFree(block);
}
