/*
 * Runs the C export through its file name prompt and checks the file it writes, both as text and
 * as C source. Keys are queued before saveFontAsC is called, and the file is then read back by its
 * bare name. The exact layout is checked at three heights on an empty store, and one small glyph
 * is followed into its decimal values. Last, the system's compiler builds the file into a program
 * whose output is compared with the store.
 */
#include "editor/c_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/workspace.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

// As wide as "unsigned char data[] = { ", so the values of later glyphs line up under those of the
// first.
const std::string blanks25(25, ' ');
const std::string legendRow20 =
    "F1 Load 8x8     F2 Load 8x14     F3 Load 8x16    F4 Load User   F5 Save As C";

class CExportTest : public EditorTest {
  protected:
    // The name, Enter and any answer must be queued first, since saveFontAsC reads them all before
    // it returns. Afterwards no key may be left over, and the legend must be back in row 20, where
    // its 76 characters start at column 2.
    void exportAs(const std::string& name, std::vector<uint8_t> answer = {}) {
        typeText(name);
        keys({keyEnter});
        host::pushKeys(answer);
        saveFontAsC();
        EXPECT_EQ(host::keysQueued(), 0u);
        EXPECT_EQ(textAt(20, 2, 76), legendRow20);
    }
    TempWorkDir dir;
};

struct LayoutCase {
    int height;
    size_t size;
    const char* heightLine;
    const char* values;  // one all-zero glyph's values with their commas
    const char* last;    // glyph 255's values, the array's end
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << "height " << c.height;
}

class CExportSizes : public CExportTest, public ::testing::WithParamInterface<LayoutCase> {};

// An all-zero store: 259 lines that end in CR LF, then 25 blanks.
TEST_P(CExportSizes, AllZeroStoreGivesTheExactLayout) {
    const LayoutCase& c = GetParam();
    workspace.charHeight = static_cast<int16_t>(c.height);
    exportAs("font.c");
    const std::string file = readFile("font.c");
    EXPECT_EQ(file.size(), c.size);
    std::vector<std::string> lines;
    // The piece after the last CR LF is kept as well, so 259 ended lines give 260 entries.
    for (size_t at = 0;;) {
        const size_t end = file.find("\r\n", at);
        lines.push_back(file.substr(at, end == std::string::npos ? end : end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 260u);
    EXPECT_EQ(lines[0], "/* Font definition data from GLYMORA */");
    EXPECT_EQ(lines[1], c.heightLine);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], std::string("unsigned char data[] = { ") + c.values);
    // Entries 4 to 257 are glyphs 1 to 254. Glyph 0 shares its line with the declaration, and
    // glyph 255 closes the array without a last comma.
    for (size_t i = 4; i < 258; ++i) ASSERT_EQ(lines[i], blanks25 + c.values) << "line " << i + 1;
    EXPECT_EQ(lines[258], blanks25 + c.last);
    EXPECT_EQ(lines[259], blanks25);
}

INSTANTIATE_TEST_SUITE_P(Heights, CExportSizes,
                         ::testing::Values(LayoutCase{8, 11107, "/* Character height is 8 */",
                                                      "0,0,0,0,0,0,0,0,", "0,0,0,0,0,0,0,0 };"},
                                           LayoutCase{14, 14180, "/* Character height is 14 */",
                                                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0,",
                                                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0 };"},
                                           LayoutCase{16, 15204, "/* Character height is 16 */",
                                                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,",
                                                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0 };"}));

TEST_F(CExportTest, WorkedExample) {
    workspace.charHeight = 8;
    const uint8_t a[] = {0x18, 0x3C, 0x66, 0x66, 0x7E, 0x66, 0x66, 0x00};
    // These bytes come out in decimal: 0x18 as 24, 0x3C as 60, 0x66 as 102 and 0x7E as 126.
    for (int r = 0; r < 8; ++r) *glyphRow(1, r) = a[r];
    *glyphRow(1, 8) = 0xFF;  // below the height: not exported
    exportAs("a.c");
    const std::string file = readFile("a.c");
    const std::string start =
        "/* Font definition data from GLYMORA */\r\n"
        "/* Character height is 8 */\r\n"
        "\r\n"
        "unsigned char data[] = { 0,0,0,0,0,0,0,0,\r\n" +
        blanks25 + "24,60,102,102,126,102,102,0,\r\n" + blanks25 + "0,0,0,0,0,0,0,0,\r\n";
    EXPECT_EQ(file.substr(0, start.size()), start);
    const std::string tail = blanks25 + "0,0,0,0,0,0,0,0 };\r\n" + blanks25;
    // Stops here on a short file, as the subtraction below would wrap around.
    ASSERT_GE(file.size(), tail.size());
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
    // The 0xFF in row 8 would be written as 255, and no other value in this store contains those
    // digits.
    EXPECT_EQ(file.find("255"), std::string::npos);
}

// The system's C compiler takes the file, and its array holds rows 0 to
// height - 1 of every glyph, in order.
TEST_F(CExportTest, CompilesToTheGlyphRows) {
    fillStorePattern();
    // With 11 rows of the 16 stored, a plain copy of the store would not match: the export has to
    // skip the rest of each glyph.
    workspace.charHeight = 11;
    exportAs("font.c");
    {
        // The inner block closes the stream, so main.c is fully written before the compiler reads
        // it.
        std::ofstream harness("main.c");
        harness << "#include <stdio.h>\n#include \"font.c\"\n"
                   "int main(void) { fwrite(data, 1, sizeof data, stdout); return 0; }\n";
    }
    // With -Werror even a warning about the exported source fails the test.
    ASSERT_EQ(std::system("cc -std=c99 -Wall -Werror -o dump main.c"), 0);
    FILE* pipe = popen("./dump", "r");
    ASSERT_NE(pipe, nullptr);
    std::string bytes;
    // ch is an int so that a 0xFF byte is not taken for EOF.
    for (int ch; (ch = std::fgetc(pipe)) != EOF;) bytes += static_cast<char>(ch);
    EXPECT_EQ(pclose(pipe), 0);
    std::string expected;
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < 11; ++r) expected += static_cast<char>(*glyphRow(c, r));
    // Compared inside EXPECT_TRUE so that a failure prints only the size, which should be 2816,
    // and not the raw bytes.
    EXPECT_TRUE(bytes == expected) << bytes.size();
}

}  // namespace
