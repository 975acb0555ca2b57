// Key scripts: named keys, control and Alt codes, strings and single
// characters, and the tokens that are refused.
#include "platform/host/session/key_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// The scripts' errors as their messages.
bool parse(std::string_view script, std::vector<uint8_t>* keys, std::string* error) {
    // A Failure tests true when something went wrong, so the result is turned round to mean
    // success. The error string is left as it was when parsing succeeds.
    const host::Failure failed = host::parseKeyScript(script, keys);
    if (failed) *error = failed->message();
    return !failed;
}

bool load(const std::string& path, std::vector<uint8_t>* keys, std::string* error) {
    const host::Failure failed = host::loadKeyScript(path, keys);
    if (failed) *error = failed->message();
    return !failed;
}

using Codes = std::vector<uint8_t>;

// A script and the bytes it must queue. A key without a character takes two of them, a 0 and then
// its scan code.
struct ScriptCase {
    const char* script;
    Codes codes;
};

// GoogleTest finds this by argument type and prints the script for a failing case instead of the
// raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.script;
}

class KeyScriptParses : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScriptParses, ToTheCodesReadKeyGives) {
    Codes keys;
    std::string error;
    // Stops with the parser's message, since comparing the codes of a refused script would only
    // add noise.
    ASSERT_TRUE(parse(GetParam().script, &keys, &error)) << error;
    EXPECT_EQ(keys, GetParam().codes);
}

// Shift+Up is 48h with bit 7 set, C8h. In the click, 44, 1 is the column with its low byte first,
// 256 + 44 = 300, and 2, 0 is the row. Alt codes are decimal even with a leading zero. Characters
// outside ASCII are read as UTF-8 and become code page 437, é giving 130. Within quotes a
// backslash escapes a quote or another backslash and otherwise stands for itself, as in the font
// path; an empty string queues no key.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptParses,
    ::testing::Values(
        ScriptCase{"Enter Esc Backspace Tab Space", {13, 27, 8, 9, 32}},
        ScriptCase{"enter ESC bAcKsPaCe", {13, 27, 8}},
        ScriptCase{"F1 F10 F11 F12 f5", {0, 0x3B, 0, 0x44, 0, 0x85, 0, 0x86, 0, 0x3F}},
        ScriptCase{"Up Down Left Right Home End PgUp PgDn Ins Del",
                   {0, 0x48, 0, 0x50, 0, 0x4B, 0, 0x4D, 0, 0x47,
                    0, 0x4F, 0, 0x49, 0, 0x51, 0, 0x52, 0, 0x53}},
        ScriptCase{"Ctrl+A Ctrl+c ctrl+Z", {1, 3, 26}},
        // Shift+arrows: the arrow's scan code with bit 7; Ctrl+arrows and
        // Ctrl+F4 as the BIOS gives them.
        ScriptCase{"Shift+Up Shift+Down shift+left Shift+Right",
                   {0, 0xC8, 0, 0xD0, 0, 0xCB, 0, 0xCD}},
        ScriptCase{"Ctrl+Up Ctrl+Down Ctrl+Left ctrl+right Ctrl+F4",
                   {0, 0x8D, 0, 0x91, 0, 0x73, 0, 0x74, 0, 0x61}},
        // Shift+Click: the press and the release with Shift held.
        ScriptCase{"Shift+Click(300,2)",
                   {0, 0xFF, 0x81, 44, 1, 2, 0, 0, 0, 0xFF, 0x80, 44, 1, 2, 0, 0}},
        ScriptCase{"Alt+1 Alt+130 Alt+255 alt+065", {1, 130, 255, 65}},
        ScriptCase{"a A 1 + \\ é", {'a', 'A', '1', '+', '\\', 130}},
        ScriptCase{"\"ab c\" \"\" \"say \\\"hi\\\" \\\\\"",
                   {'a', 'b', ' ', 'c', 's', 'a', 'y', ' ', '"', 'h', 'i', '"', ' ', '\\'}},
        ScriptCase{"\"C:\\FONTS\\X\"", {'C', ':', '\\', 'F', 'O', 'N', 'T', 'S', '\\', 'X'}},
        ScriptCase{"\"é░ß\"\nEnter", {130, 0xB0, 0xE1, 13}}, ScriptCase{"  \t\r\n", {}}));

// A script to refuse and a piece of text that its error message must contain.
struct BadCase {
    const char* script;
    const char* named;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.script;
}

class KeyScriptRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(KeyScriptRefuses, NamingTheToken) {
    // The 42 is a marker: it must survive alone, even where valid keys such as Enter come before
    // the bad token.
    Codes keys{42};
    std::string error;
    EXPECT_FALSE(parse(GetParam().script, &keys, &error));
    EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
    EXPECT_EQ(keys, Codes{42}) << "nothing queued from a bad script";
}

// Alt codes run from 1 to 255, so both neighbours are refused. A closing quote must end its token.
// The message escapes quotes and shows the invalid byte as \xFF, while the euro sign, valid UTF-8
// without a code page 437 equivalent, is named as it is. Lines and columns count from 1: in the
// last script, Nope follows a space, Enter and another space, which puts it at column 8.
INSTANTIATE_TEST_SUITE_P(Scripts, KeyScriptRefuses,
                         ::testing::Values(BadCase{"Enter Foo Esc", "Foo"}, BadCase{"F13", "F13"},
                                           BadCase{"Ctrl+1", "Ctrl+1"}, BadCase{"Ctrl+", "Ctrl+"},
                                           BadCase{"Alt+0", "Alt+0"}, BadCase{"Alt+256", "Alt+256"},
                                           BadCase{"Alt+x", "Alt+x"}, BadCase{"ab", "ab"},
                                           BadCase{"\"open", "\"open"},
                                           BadCase{"\"ab\"c", "ab\\\"c"},
                                           BadCase{"\xe2\x82\xac", "\xe2\x82\xac"},
                                           BadCase{"\"x\xff\"", "\"\\\"x\\xFF\\\"\""},
                                           BadCase{"Esc\n  Up\n Enter Nope", "line 3, column 8"}));

// A huge or binary token is quoted short and harmless: no control byte of
// the script reaches the message.
TEST(KeyScriptRefusesGarbage, QuotingItShortAndEscaped) {
    // One token of 8 MB on the second line, which a message quoting it in full would repeat.
    const std::string huge = "Enter\n" + std::string(8 << 20, 'x');
    // An escape sequence, a bell and the control character U+009B both as a bare byte and as
    // UTF-8, then a long run of 01h, with no white space to split them.
    const std::string binary = "\x1b[2J\x9b\x07\xc2\x9b" + std::string(100, '\x01');
    for (const std::string& script : {huge, binary}) {
        Codes keys;
        std::string error;
        EXPECT_FALSE(parse(script, &keys, &error));
        EXPECT_LT(error.size(), 250u) << error;
        // The cast matters where char is signed: bytes from 80h up would otherwise be negative and
        // fail the comparison.
        for (char c : error) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << error;
        // DEL is a control character above 20h, so the loop does not catch it.
        EXPECT_EQ(error.find('\x7f'), std::string::npos) << error;
    }
}

TEST(KeyScriptFile, IsReadAndErrorsNameTheFile) {
    std::random_device rd;
    // The random number keeps test runs going on at the same time from sharing a file. Each stream
    // below lives in its own block, so that the file is closed and its text written out before
    // load opens it.
    auto path = std::filesystem::temp_directory_path() / ("glym-keys-" + std::to_string(rd()));
    { std::ofstream(path) << "F6 \"a.fnt\" Enter\n"; }
    Codes keys;
    std::string error;
    ASSERT_TRUE(load(path.string(), &keys, &error)) << error;
    EXPECT_EQ(keys, (Codes{0, 0x40, 'a', '.', 'f', 'n', 't', 13}));
    { std::ofstream(path) << "Enter Bogus\n"; }
    // Opening the stream again replaced the earlier text, so the bad token is now in the file. The
    // message must name both the path and the token.
    EXPECT_FALSE(load(path.string(), &keys, &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("Bogus"), std::string::npos) << error;
    // With the file gone, the next load has to fail on opening it, and still name the path.
    std::filesystem::remove(path);
    EXPECT_FALSE(load(path.string(), &keys, &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    // A file without end is refused once it is larger than any script.
    EXPECT_FALSE(load("/dev/zero", &keys, &error));
    // The device never reports an end, so this message can come only from a limit applied while
    // reading.
    EXPECT_NE(error.find("larger than 4 MB"), std::string::npos) << error;
}

}  // namespace
