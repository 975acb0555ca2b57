// The text library's UTF-8 decoder and encoder, and what it quotes.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/quoting.h"

namespace {

struct BadUtf8 {
    const char* what;
    std::vector<uint8_t> bytes;
};

// Each is refused at its first byte, with more bytes after it that are
// well-formed, so that a decoder reading past the sequence shows.
const BadUtf8 badUtf8[] = {
    {"overlong NUL in two bytes", {0xC0, 0x80}},
    {"overlong 7Fh in two bytes", {0xC1, 0xBF}},
    {"overlong 7FFh in three bytes", {0xE0, 0x9F, 0xBF}},
    {"overlong FFFFh in four bytes", {0xF0, 0x8F, 0xBF, 0xBF}},
    {"first surrogate", {0xED, 0xA0, 0x80}},
    {"last surrogate", {0xED, 0xBF, 0xBF}},
    {"past U+10FFFF", {0xF4, 0x90, 0x80, 0x80}},
    {"lead byte F5h", {0xF5, 0x80, 0x80, 0x80}},
    {"lead byte FEh", {0xFE}},
    {"lead byte FFh", {0xFF}},
    {"lone follow byte", {0x80}},
    {"two-byte sequence cut by an ASCII byte", {0xC3, 0x41}},
    {"three-byte sequence cut after two", {0xE2, 0x82, 0x41}},
    {"four-byte sequence cut by a new lead", {0xF0, 0x9F, 0x98, 0xC3, 0xA9}},
};

TEST(Utf8Decoder, RefusesBadSequencesAndLeavesThePlace) {
    for (const BadUtf8& bad : badUtf8) {
        std::vector<uint8_t> bytes = {'x'};
        bytes.insert(bytes.end(), bad.bytes.begin(), bad.bytes.end());
        bytes.insert(bytes.end(), {0xC3, 0xA9, 'y'});
        size_t at = 1;
        char32_t character = U'?';
        EXPECT_FALSE(decodeUtf8(bytes.data(), bytes.size(), &at, &character)) << bad.what;
        EXPECT_EQ(at, 1u) << bad.what;
        EXPECT_EQ(character, U'?') << bad.what;
    }
}

TEST(Utf8Decoder, RefusesASequenceCutByTheEndOfItsBytes) {
    // The bytes go on in memory; the length given ends the sequence early.
    const uint8_t bytes[] = {0xF0, 0x9F, 0x98, 0x80};
    for (size_t length = 1; length < sizeof bytes; ++length) {
        size_t at = 0;
        char32_t character;
        EXPECT_FALSE(decodeUtf8(bytes, length, &at, &character)) << length;
        EXPECT_EQ(at, 0u);
    }
    size_t at = 0;
    char32_t character;
    ASSERT_TRUE(decodeUtf8(bytes, sizeof bytes, &at, &character));
    EXPECT_EQ(character, U'\U0001F600');
    EXPECT_EQ(at, 4u);
}

TEST(Utf8, EncodesAndDecodesEveryLengthAtItsEdges) {
    struct Edge {
        char32_t character;
        std::string bytes;
    };
    const Edge edges[] = {
        {0x0000, std::string(1, '\0')}, {0x007F, "\x7F"},
        {0x0080, "\xC2\x80"},           {0x07FF, "\xDF\xBF"},
        {0x0800, "\xE0\xA0\x80"},       {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},       {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},       {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Edge& edge : edges) {
        char out[utf8MostBytes];
        const size_t length = encodeUtf8(edge.character, out);
        EXPECT_EQ(std::string(out, length), edge.bytes)
            << std::hex << static_cast<uint32_t>(edge.character);
        size_t at = 0;
        char32_t back = 0;
        ASSERT_TRUE(decodeUtf8(reinterpret_cast<const uint8_t*>(edge.bytes.data()),
                               edge.bytes.size(), &at, &back))
            << std::hex << static_cast<uint32_t>(edge.character);
        EXPECT_EQ(back, edge.character);
        EXPECT_EQ(at, edge.bytes.size());
    }
}

TEST(Quoting, PrintableCharactersStandAndControlsAreQuoted) {
    struct Case {
        std::string bytes;
        size_t printable;  // of the first byte on
    };
    const Case cases[] = {
        {"A", 1},
        {"~", 1},
        {" ", 1},
        {"\x1B[2J", 0},       // ESC
        {"\x7F", 0},          // DEL
        {"\n", 0},            // a line end, kept or not by the caller
        {"\xC2\x9B", 0},      // the C1 control CSI in UTF-8
        {"\xC2\xA0", 2},      // no-break space
        {"\xE2\x94\x80", 3},  // a box line
        {"\x80", 0},          // a stray follow byte
        {"\xC0\x80", 0},      // overlong
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            printableBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), 0),
            c.printable)
            << testing::PrintToString(c.bytes);
    char quoted[quotedByteBytes];
    quoteByte(0x1B, quoted);
    EXPECT_STREQ(quoted, "\\x1B");
    quoteByte(0xAF, quoted);
    EXPECT_STREQ(quoted, "\\xAF");
}

}  // namespace
