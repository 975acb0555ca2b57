#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/dos.h"
#include "platform/host/adapter.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

const std::string blanks25(25, ' ');
const std::string legendRow20 =
    "F1 Load 8x8     F2 Load 8x14     F3 Load 8x16    F4 Load User   F5 Save As C";

std::string readFile(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class CExportTest : public EditorTest {
  protected:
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

class CExportSizes : public CExportTest,
                     public ::testing::WithParamInterface<std::pair<int, size_t>> {};

TEST_P(CExportSizes, AllZeroStoreGivesTheExactLayout) {
    const auto [height, size] = GetParam();
    workspace.charHeight = static_cast<int16_t>(height);
    exportAs("font.c");
    const std::string file = readFile("font.c");
    EXPECT_EQ(file.size(), size);

    std::string glyph;
    for (int r = 0; r < height; ++r) glyph += "0,";
    std::string expected = "/* Font definition data from GLYMORA */\r\n/* Character height is " +
                           std::to_string(height) + " */\r\n\r\nunsigned char data[] = { " + glyph +
                           "\r\n";
    for (int c = 1; c < 255; ++c) expected += blanks25 + glyph + "\r\n";
    expected += blanks25 + glyph.substr(0, glyph.size() - 1) + " };\r\n" + blanks25;
    EXPECT_TRUE(file == expected) << file.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(Heights, CExportSizes,
                         ::testing::Values(std::pair<int, size_t>{8, 11107},
                                           std::pair<int, size_t>{14, 14180},
                                           std::pair<int, size_t>{16, 15204}));

TEST_F(CExportTest, WorkedExample) {
    workspace.charHeight = 8;
    const uint8_t a[] = {0x18, 0x3C, 0x66, 0x66, 0x7E, 0x66, 0x66, 0x00};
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
    ASSERT_GE(file.size(), tail.size());
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
    EXPECT_EQ(file.find("255"), std::string::npos);
}

// The system's C compiler takes the file, and its array holds rows 0 to
// height - 1 of every glyph, in order.
TEST_F(CExportTest, CompilesToTheGlyphRows) {
    fillStorePattern();
    workspace.charHeight = 11;
    exportAs("font.c");
    {
        std::ofstream harness("main.c");
        harness << "#include <stdio.h>\n#include \"font.c\"\n"
                   "int main(void) { fwrite(data, 1, sizeof data, stdout); return 0; }\n";
    }
    ASSERT_EQ(std::system("cc -std=c99 -Wall -Werror -o dump main.c"), 0);
    FILE* pipe = popen("./dump", "r");
    ASSERT_NE(pipe, nullptr);
    std::string bytes;
    for (int ch; (ch = std::fgetc(pipe)) != EOF;) bytes += static_cast<char>(ch);
    EXPECT_EQ(pclose(pipe), 0);
    std::string expected;
    for (int c = 0; c < glyphCount; ++c)
        for (int r = 0; r < 11; ++r) expected += static_cast<char>(*glyphRow(c, r));
    EXPECT_TRUE(bytes == expected) << bytes.size();
}

TEST_F(CExportTest, ExistingFileIsReplacedOnlyOnYes) {
    workspace.charHeight = 8;
    for (const auto& [answer, replaced] :
         {std::pair<uint8_t, bool>{'n', false}, {keyEnter, false}, {'Y', true}}) {
        {
            std::ofstream old("old.c", std::ios::binary);
            old << "int old;\n";
        }
        exportAs("old.c", {answer});
        EXPECT_EQ(readFile("old.c").size(), replaced ? 11107u : 9u) << answer;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"old.c"});
    }
}

TEST_F(CExportTest, UncreatableNameShowsCreationError) {
    bool sawError = false;
    host::setKeysExhaustedHandler([&] {
        sawError = textAt(22, 2, 54) == "ERROR: Creating output file. (Press A key To Continue)";
        host::pushKey(keyEsc);
    });
    exportAs("nodir/x.c");
    EXPECT_TRUE(sawError);
    EXPECT_TRUE(dir.names().empty());
}

// A write that fails for real leaves the old file as it was.
TEST_F(CExportTest, FailedWriteKeepsTheOldFile) {
    {
        std::ofstream old("old.c", std::ios::binary);
        old << "int old;\n";
    }
    bool sawError = false;
    host::setKeysExhaustedHandler([&] {
        sawError = textAt(22, 2, 53) == "ERROR: Writing output file. (Press A key To Continue)";
        host::pushKey('k');
    });
    {
        FileSizeLimit limit(8000);
        exportAs("old.c", {'y'});
    }
    EXPECT_TRUE(sawError);
    EXPECT_EQ(readFile("old.c"), "int old;\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"old.c"});
}

}  // namespace
