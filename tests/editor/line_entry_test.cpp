/*
 * Queues key codes for the emulated keyboard, runs the one-line entry or one of the prompts built
 * on it, and then compares the returned text, the cursor and the cells of the work page. The entry
 * starts where the cursor stands, so tests that check its position set the cursor first, while the
 * prompts place it themselves. Keys are queued before the call because the entry takes them until
 * Enter or Esc ends it. Tables of cases cover editing in a fixed field, scrolling in a narrow one
 * and the yes/no questions, and single tests cover redrawing, blinking and the file name prompts.
 */
#include "editor/line_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "editor/screen.h"
#include "editor/startup.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "platform/host/adapter/adapter_testing.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using Keys = std::vector<uint8_t>;

// An extended key arrives as two bytes, the prefix and then the scan code, so these must stay
// pairs: a lone prefix would swallow the key queued after it.
const Keys home = {keyExtended, scanHome};
const Keys end = {keyExtended, scanEnd};
const Keys left = {keyExtended, scanLeft};
const Keys right = {keyExtended, scanRight};
const Keys del = {keyExtended, scanDel};

// The left side is taken by value and appended to, so the shared key constants stay unchanged when
// cases are chained from them.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Keys text(const std::string& s) {
    return Keys(s.begin(), s.end());
}
Keys times(const Keys& k, int n) {
    Keys out;
    for (int i = 0; i < n; ++i) out = out + k;
    return out;
}

// 26 small and 24 capital letters, exactly the 50 characters that fill the field of the cases
// below; a change in length would break the cases on full fields and on scrolling.
const std::string fifty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";

// One entry into an empty buffer. The cursor index counts characters from the start column, so it
// equals the text's length when the cursor stands behind the last one.
struct EntryCase {
    const char* what;
    int16_t maxLength;
    uint8_t startColumn;
    Keys keys;  // Enter is added
    std::string text;
    int cursorIndex;
};

// The test library finds this by the argument's type, so it has to stay in the type's namespace; a
// failure then names the case instead of dumping its bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.what;
}

class LineEntryTest : public EditorTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LineEntryTest, EditsTextAndCursor) {
    const EntryCase& c = GetParam();
    host::pushKeys(c.keys + Keys{keyEnter});
    char buffer[fileNameBufferBytes + 8];
    // The filler shows stray writes. A full text and its closing zero take indices 0 to maxLength,
    // so the byte at maxLength + 1 must still be 0x55 afterwards; with a maximum of 2 that is
    // index 3.
    std::memset(buffer, 0x55, sizeof buffer);
    buffer[0] = 0;
    setCursor(5, c.startColumn, workPage);
    editLine(buffer, c.maxLength);

    EXPECT_EQ(std::string(buffer), c.text);
    EXPECT_EQ(static_cast<uint8_t>(buffer[c.maxLength + 1]), 0x55) << "wrote beyond the buffer";
    int row, column;
    host::pageCursor(workPage, &row, &column);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(column, c.startColumn + c.cursorIndex);
    // The field shows the text in the adapter's own set, blanks after it.
    // Code 255 is a blank in the adapter's set.
    std::string shown = c.text + std::string(c.maxLength - c.text.size(), ' ');
    for (char& ch : shown)
        if (ch == '\xff') ch = ' ';
    EXPECT_EQ(textAt(5, c.startColumn, static_cast<int>(shown.size())), shown);
    // An empty queue shows that the entry ran up to the added Enter and did not end at an earlier
    // key.
    EXPECT_EQ(host::keysQueued(), 0u);
}

// A full field still takes an insertion by dropping its last character: with a maximum of 2, "12",
// left and "3" make "132", cut to "13" with the cursor at 2. At the end of a full field a key is
// ignored. Delete on the last character moves the cursor back onto the new last one: "abc" and
// left put it at 2, and deleting "c" leaves it at 1. The screen's edge limits the text too: from
// column 78 only two characters fit, and the cursor ends at 80.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEntryTest,
    ::testing::Values(
        EntryCase{"enter at once", 50, 23, {}, "", 0},
        EntryCase{"insert behind left", 2, 32, text("12") + left + text("3"), "13", 2},
        EntryCase{"insert at home", 50, 23, text("abc") + home + text("x"), "xabc", 1},
        EntryCase{"backspace inside", 50, 23, text("abc") + left + left + Keys{keyBackspace}, "bc",
                  0},
        EntryCase{"backspace at 0", 50, 23, text("ab") + home + Keys{keyBackspace}, "ab", 0},
        EntryCase{"delete at end", 50, 23, text("ab") + del, "ab", 2},
        EntryCase{"delete last steps back", 50, 23, text("abc") + left + del, "ab", 1},
        EntryCase{"delete last of two steps to 0", 50, 23, text("ab") + left + del, "a", 0},
        EntryCase{"delete only char", 50, 23, text("a") + left + del, "", 0},
        EntryCase{"delete inside", 50, 23, text("abc") + home + del, "bc", 0},
        EntryCase{"right stops after last", 50, 23, text("ab") + home + times(right, 3), "ab", 2},
        EntryCase{"left stops at 0", 50, 23, text("ab") + times(left, 3), "ab", 0},
        EntryCase{"end", 50, 23, text("abc") + home + end, "abc", 3},
        EntryCase{"controls ignored", 50, 23, text("a") + Keys{keyTab, keyCtrlC, 1, 31} + text("b"),
                  "ab", 2},
        EntryCase{"other extended keys ignored", 50, 23,
                  text("a") + Keys{0, scanUp, 0, scanDown, 0, scanIns, 0, scanF1, 0, scanPgDn} +
                      text("b"),
                  "ab", 2},
        EntryCase{"codes 127 to 255", 50, 23, Keys{127, 128, 0xB0, 0xFF}, "\x7f\x80\xb0\xff", 4},
        EntryCase{"full field ignores more", 50, 23, text(fifty) + text("yz"), fifty, 50},
        EntryCase{"full field insertion drops last", 50, 23, text(fifty) + home + right + text("#"),
                  "a#" + fifty.substr(1, 48), 2},
        EntryCase{"stops at column 80", 50, 78, text("abc"), "ab", 2}),
    [](const ::testing::TestParamInfo<EntryCase>& info) {
        // Test names may hold only letters, digits and underscores, so the blanks of the
        // descriptions are replaced; two descriptions differing only in such characters would
        // clash.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

using LineEntryScreenTest = EditorTest;

// Esc ends the entry as Enter does, but gives false: the caller's prompt is
// left with nothing done. Enter gives true.
TEST_F(LineEntryScreenTest, EscEndsTheEntryWithFalse) {
    char buffer[fileNameBufferBytes] = {};
    host::pushKeys(text("ab") + Keys{keyEsc});
    setCursor(20, 23, workPage);
    EXPECT_FALSE(editLine(buffer, fileNameMaxLength));
    EXPECT_STREQ(buffer, "ab");
    // The buffer still holds "ab" and a new entry starts at its first character, so "c" goes in
    // front of it.
    host::pushKeys(text("c") + Keys{keyEnter});
    EXPECT_TRUE(editLine(buffer, fileNameMaxLength));
    EXPECT_STREQ(buffer, "cab");
    EXPECT_EQ(host::keysQueued(), 0u);
    host::pushKeys(Keys{keyEsc});
    // Esc gives a null name, whereas Enter on an empty field gives the buffer with an empty name,
    // so callers can tell the two apart.
    EXPECT_EQ(askSaveName(), nullptr);
    host::pushKeys(Keys{keyEsc});
    EXPECT_EQ(askReadName(), nullptr);
}

// Backspace and Delete clear the cell that the text leaves behind.
TEST_F(LineEntryScreenTest, RedisplayClearsEmptiedCells) {
    char buffer[fileNameBufferBytes] = {};
    host::pushKeys(text("abcd") + Keys{keyBackspace});
    // Backspace leaves "abc" and Delete at the start leaves "bc", so the third and fourth cells
    // were both used and must be blank again.
    host::pushKeys(home + del + Keys{keyEnter});
    setCursor(20, 23, workPage);
    editLine(buffer, fileNameMaxLength);
    EXPECT_STREQ(buffer, "bc");
    EXPECT_EQ(textAt(20, 23, 5), "bc   ");
    EXPECT_EQ(cellColour(20, 23), colourLightGrey);
}

// An initial text is taken but not shown; the entry starts at its first character.
TEST_F(LineEntryScreenTest, InitialTextIsEditedNotShown) {
    char buffer[fileNameBufferBytes] = "xy";
    // Enter comes at once, so nothing has redrawn the field: the text is kept in the buffer while
    // its cells stay blank.
    host::pushKeys(Keys{keyEnter});
    setCursor(3, 10, workPage);
    editLine(buffer, fileNameMaxLength);
    EXPECT_STREQ(buffer, "xy");
    EXPECT_EQ(textAt(3, 10, 2), "  ");
}

// While no key waits, the cursor's cell alternates between the underscore and
// its character; the character is back before a key is taken.
TEST_F(LineEntryScreenTest, IdleCellBlinksAndShowsCharacterBeforeKeys) {
    char buffer[fileNameBufferBytes] = {};
    std::vector<std::string> seen;
    int calls = 0;
    // Runs each time the entry finds no key waiting. The fourth call queues the keys that end the
    // entry, which otherwise would wait on with nothing to read. It holds references to the locals
    // here, so they must outlive the entry.
    host::setKeysExhaustedHandler([&] {
        seen.push_back(textAt(20, 23, 3));
        if (++calls == 4) host::pushKeys(text("c") + Keys{keyEnter});
    });
    // Left puts the cursor on "b", so the underscore replaces the second cell and the later "c" is
    // inserted before "b".
    host::pushKeys(text("ab") + left);
    setCursor(20, 23, workPage);
    editLine(buffer, fileNameMaxLength);
    EXPECT_STREQ(buffer, "acb");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "ab ");
    EXPECT_EQ(seen[1], "a_ ");
    EXPECT_EQ(seen[2], "ab ");
    EXPECT_EQ(seen[3], "a_ ");
    // The key was taken after the last idle pass had shown the underscore.
    EXPECT_EQ(textAt(20, 23, 3), "acb");
}

class PromptTest : public EditorTest {
  protected:
    // Fills columns 2 to 78, one more than the 76 cells a prompt clears, so that the mark left in
    // column 78 shows where the clearing stops.
    void markHelpArea() {
        for (uint8_t row : {uint8_t{20}, uint8_t{22}}) {
            setCursor(row, 2, workPage);
            writeText(std::string(77, 'X').c_str(), colourGreen, workPage);
        }
    }
};

TEST_F(PromptTest, SavePromptClearsBothLinesAndFillsOnlySaveName) {
    std::strcpy(workspace.saveName, "old save");
    std::strcpy(workspace.readName, "old read");
    markHelpArea();
    host::pushKeys(text("font.fnt") + Keys{keyEnter});
    char* name = askSaveName();
    EXPECT_EQ(name, workspace.saveName);
    EXPECT_STREQ(workspace.saveName, "font.fnt");
    EXPECT_STREQ(workspace.readName, "old read");
    // The prompt with its blank takes 21 cells, so the name starts in column 23; with the 8 of the
    // name and 47 blanks that makes the 76 cleared cells.
    EXPECT_EQ(textAt(20, 2, 76), "File name to save as font.fnt" + std::string(47, ' '));
    EXPECT_EQ(cellColour(20, 2), colourLightGrey);
    EXPECT_EQ(textAt(22, 2, 76), std::string(76, ' '));
    EXPECT_EQ(textAt(20, 78, 1), "X");
    EXPECT_EQ(textAt(22, 78, 1), "X");
}

TEST_F(PromptTest, ReadPromptLeavesRowTwentyTwoAndFillsOnlyReadName) {
    std::strcpy(workspace.saveName, "old save");
    // Fills the name without a closing zero, so old characters would show up if the prompt cleared
    // only the first byte.
    std::memset(workspace.readName, 'z', fileNameMaxLength);
    markHelpArea();
    host::pushKeys(Keys{keyEnter});
    char* name = askReadName();
    EXPECT_EQ(name, workspace.readName);
    for (char c : workspace.readName) EXPECT_EQ(c, 0) << "the whole buffer is cleared";
    EXPECT_STREQ(workspace.saveName, "old save");
    EXPECT_EQ(textAt(20, 2, 76), "File name to read" + std::string(59, ' '));
    EXPECT_EQ(textAt(22, 2, 77), std::string(77, 'X'));
}

// The read name is typed from column 21, right after its prompt.
TEST_F(PromptTest, ReadNameIsTypedBehindItsPrompt) {
    host::pushKeys(text("f.fnt") + Keys{keyEnter});
    askReadName();
    EXPECT_STREQ(workspace.readName, "f.fnt");
    EXPECT_EQ(textAt(20, 2, 76), "File name to read  f.fnt" + std::string(52, ' '));
    int row, column;
    host::pageCursor(workPage, &row, &column);
    EXPECT_EQ(row, 20);
    // The prompt and two blanks take 19 cells from column 2, so the name starts at 21 and its 5
    // characters leave the cursor at 26.
    EXPECT_EQ(column, 26);
}

// A name longer than the field (50 cells, columns 23 to 72) is kept whole
// (on Linux up to the system's path limit) and scrolls within the field: its
// last 50 characters show, the cursor on column 73; the prompt's line beyond
// stays blank.
TEST_F(PromptTest, LongSaveNameScrollsWithinItsField) {
    const std::string name = fifty + "/more";
    host::pushKeys(text(name) + Keys{keyEnter});
    askSaveName();
    EXPECT_EQ(std::string(workspace.saveName), name);
    // The name has 55 characters, 5 more than the field, so its first 5 are scrolled out and 5
    // blank cells remain of the prompt's 76.
    EXPECT_EQ(textAt(20, 2, 76), "File name to save as " + name.substr(5) + "     ");
    int row, column;
    host::pageCursor(workPage, &row, &column);
    EXPECT_EQ(column, 73);
    // The longest name the system takes, and no more.
    host::pushKeys(text(std::string(fileNameMaxLength + 3, 'n')) + Keys{keyEnter});
    // Three characters more than fit are typed; they are ignored at the end of the full text and
    // Enter still ends the entry.
    askReadName();
    EXPECT_EQ(std::string(workspace.readName), std::string(fileNameMaxLength, 'n'));
    // With the closing zero this makes 4096 bytes, the path limit on Linux.
    EXPECT_GE(fileNameMaxLength, 4095);
}

// The text is checked whole, apart from the part of it that the field shows, since scrolling must
// not change what is returned.
struct ScrollCase {
    const char* what;
    Keys keys;  // Enter is added
    std::string text;
    std::string shown;  // the field's 10 cells
    int cursorCell;     // the cursor's cell in the field (10: just past it)
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.what;
}

class ScrollingEntryTest : public EditorTest, public ::testing::WithParamInterface<ScrollCase> {};

// A text of up to 30 characters in a field of 10 cells from column 5.
TEST_P(ScrollingEntryTest, KeepsTheCursorInTheField) {
    const ScrollCase& c = GetParam();
    host::pushKeys(c.keys + Keys{keyEnter});
    char buffer[40] = {};
    setCursor(5, 5, workPage);
    EXPECT_TRUE(editLine(buffer, 30, 10, false));
    EXPECT_EQ(std::string(buffer), c.text);
    // The eleventh cell lies just past the field and must stay blank, even where the cursor rests
    // on it.
    EXPECT_EQ(textAt(5, 5, 11), c.shown + " ");
    int row, column;
    host::pageCursor(workPage, &row, &column);
    EXPECT_EQ(column, 5 + c.cursorCell);
}

const std::string twelve = "abcdefghijkl";

// The view moves only as far as the cursor needs. Twelve characters put the cursor at index 12, so
// the view starts at 2 and the cursor stands in cell 10. Ten lefts reach index 2, cell 0, without
// scrolling; the eleventh moves the view to 1. Backspace at the end does not pull the view back,
// which leaves a blank last cell. Of 36 typed characters 30 are kept, and the view starts at 20.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollingEntryTest,
    ::testing::Values(
        ScrollCase{"full_field_does_not_scroll", text("abcdefghij"), "abcdefghij", "abcdefghij",
                   10},
        ScrollCase{"typing_past_scrolls", text(twelve), twelve, "cdefghijkl", 10},
        ScrollCase{"home_scrolls_back", text(twelve) + home, twelve, "abcdefghij", 0},
        ScrollCase{"end_scrolls_on", text(twelve) + home + end, twelve, "cdefghijkl", 10},
        ScrollCase{"left_stays_until_the_edge", text(twelve) + times(left, 10), twelve,
                   "cdefghijkl", 0},
        ScrollCase{"left_past_the_edge", text(twelve) + times(left, 11), twelve, "bcdefghijk", 0},
        ScrollCase{"backspace_at_the_end", text(twelve) + Keys{keyBackspace}, "abcdefghijk",
                   "cdefghijk ", 9},
        ScrollCase{"delete_from_home", text(twelve) + home + del, "bcdefghijkl", "bcdefghijk", 0},
        ScrollCase{"insert_inside_scrolled", text(twelve) + times(left, 5) + text("#"),
                   "abcdefg#hijkl", "cdefg#hijk", 6},
        ScrollCase{"stops_at_the_most", text(twelve + twelve + twelve),
                   (twelve + twelve + twelve).substr(0, 30), "ijklabcdef", 10}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.what); });

// The keys are the whole input: no Enter is added, because Enter is itself an answer here.
struct AnswerCase {
    const char* what;
    Keys keys;
    bool yes;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.what;
}

class QuestionAnswerTest : public EditorTest, public ::testing::WithParamInterface<AnswerCase> {
  protected:
    TempWorkDir dir;
};

// 54 characters with the closing blank, so from column 2 the echoed answer lands in column 56 and
// the cell after it must be blank.
const std::string question = "File already exists! Do you want to replace it? (y/N) ";

// Both questions take the same answers: the overwrite question at row 22
// and the exit question, which first clears rows 20 and 22 from column 2 to
// 77, at row 20; each echoes the answer in upper case behind it.
TEST_P(QuestionAnswerTest, BothQuestionsTakeOnlyYOrN) {
    const std::string echo = GetParam().yes ? "Y" : "N";
    // The name must be in use, or the question would not be asked and the keys would stay queued.
    writeFile("old", "old");
    host::pushKeys(GetParam().keys);
    SaveTarget target;
    EXPECT_EQ(confirmOverwrite("old", &target), GetParam().yes);
    EXPECT_EQ(host::keysQueued(), 0u);
    EXPECT_EQ(textAt(22, 2, 55), question + echo);
    EXPECT_EQ(textAt(22, 57, 1), " ");

    // Both rows are filled across all 80 columns, so the two marks left at each end prove that
    // only columns 2 to 77 were cleared.
    for (int row : {20, 22}) {
        setCursor(static_cast<uint8_t>(row), 0, workPage);
        writeText(std::string(80, '#').c_str(), colourGreen, workPage);
    }
    // The first question used up its keys, so the same ones are queued again for the second.
    host::pushKeys(GetParam().keys);
    EXPECT_EQ(confirmExit(), GetParam().yes ? 1 : 0);
    EXPECT_EQ(host::keysQueued(), 0u);
    EXPECT_EQ(textAt(20, 0, 80), "##Exit GLYMORA? (y/N) " + echo + std::string(55, ' ') + "##");
    EXPECT_EQ(textAt(22, 0, 80), "##" + std::string(76, ' ') + "##");
    EXPECT_EQ(cellColour(20, 2), colourLightGrey);
    // The exit question takes 20 cells from column 2, so column 22 holds the echoed answer.
    EXPECT_EQ(cellColour(20, 22), colourLightGrey);
}

// Enter means no, but Esc is passed over here, unlike in the entry. The byte after a 0 belongs to
// an extended key: in "0, 'Y', Backspace, 'n'" the "Y" does not count and the answer is "n". In
// the last case a wrongly taken "N" would give the same result, but it would leave keys queued,
// which the test checks.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionAnswerTest,
    ::testing::Values(
        AnswerCase{"Y", {'Y'}, true}, AnswerCase{"y", {'y'}, true}, AnswerCase{"N", {'N'}, false},
        AnswerCase{"n", {'n'}, false}, AnswerCase{"Enter", {keyEnter}, false},
        AnswerCase{
            "others_then_y", {keyEsc, '1', 'q', ' ', 0, scanF1, 0, scanUp, 0, 'y', 'y'}, true},
        AnswerCase{"extended_Y_is_no_answer", {0, 'Y', keyBackspace, 'n'}, false},
        AnswerCase{"controls_then_y", {keyTab, keyBackspace, keyCtrlC, 'y'}, true},
        AnswerCase{
            "extended_then_enter", {0, scanF1, 0, scanUp, 0, 'N', 0, scanDel, keyEnter}, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.what); });

using OverwriteQuestionTest = EditorTest;

TEST_F(OverwriteQuestionTest, AbsentNameAsksNothing) {
    TempWorkDir dir;
    // The waiting "n" would refuse if a question were asked; both calls must give true and leave
    // it queued. An empty name asks nothing either.
    host::pushKey('n');
    SaveTarget target;
    EXPECT_TRUE(confirmOverwrite("absent", &target));
    EXPECT_TRUE(confirmOverwrite("", &target));
    EXPECT_EQ(host::keysQueued(), 1u);
    EXPECT_EQ(textAt(22, 2, 10), std::string(10, ' '));
}

// A name in use counts even when it cannot be opened for reading.
TEST_F(OverwriteQuestionTest, UnreadableNameIsAskedAbout) {
    TempWorkDir dir;
    // A link to a missing target cannot be opened for reading although its name is taken, so a
    // check that only tried to open the file would ask nothing.
    ASSERT_EQ(symlink("missing-target", "link"), 0);
    host::pushKey('n');
    SaveTarget target;
    EXPECT_FALSE(confirmOverwrite("link", &target));
    EXPECT_EQ(textAt(22, 2, 55), question + "N");
}

}  // namespace
