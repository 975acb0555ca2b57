// The readers of the user's own files for the preview at their bounds:
// what they take, and the messages of what they refuse.
#include "fontfile/formats/art.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

fontformats::ArtRead read(const std::string& bytes, const char* name) {
    return fontformats::readArt({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                name);
}

TEST(Art, TakesFilesUpToTheBoundsAndNamesTheBoundPastThem) {
    const std::string longLine(fontformats::mostArtColumns + 5, 'x');
    // Down to the last line: a move takes at most 9999.
    std::string down;
    for (int i = 0; i < 6; ++i) down += "\x1B[9999B";
    down += "\x1B[5541B";
    const struct {
        const char* what;
        std::string bytes;
        const char* name;
        const char* error;  // its start; null when the file is read
        size_t lines;
        int columns;
    } cases[] = {
        {"a text line past the widest goes on in the next", longLine, "t.txt", nullptr, 2,
         fontformats::mostArtColumns},
        {"a byte order mark is no character", "\xEF\xBB\xBFz\xC3\xA9", "t.txt", nullptr, 1, 2},
        {"the last line down", down + "z", "a.ans", nullptr, 65536, 80},
        {"a line past the last", down + "\nz", "a.ans", "more than 65536 lines", 0, 0},
        {"cells past the most", std::string(3 * 1024 * 1024, 'x'), "t.txt",
         "more than 2097152 characters", 0, 0},
        {"larger than the most bytes", std::string(4 * 1024 * 1024 + 1, 'x'), "t.txt",
         "larger than 4 MB", 0, 0},
        {"an XBIN wider than the widest",
         std::string("XBIN\x1A\x01\x20\x01\x00\x10\x00", 11) + std::string(2 * 0x2001, 'a'), "x.xb",
         "XBIN art 8193 characters wide", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fontformats::ArtRead r = read(c.bytes, c.name);
        if (c.error != nullptr) {
            EXPECT_EQ(r.error.substr(0, strlen(c.error)), c.error);
            continue;
        }
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.art.lines.size(), c.lines);
        EXPECT_EQ(r.art.columns, c.columns);
    }
}

}  // namespace
