// What F6 (binary font file) and F5 (C source) share: the saving message,
// the overwrite question, names that cannot be created, writes that fail,
// and that neither touches the font, the info box or anything but rows 20
// and 22 of the help area. Each scenario runs for both commands.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "editor/c_export.h"
#include "editor/font_file_commands.h"
#include "editor/rom_fonts.h"
#include "editor/screen.h"
#include "editor/workspace.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

const std::string legendRow20 =
    "F1 Load 8x8     F2 Load 8x14     F3 Load 8x16    F4 Load User   F5 Save As C";
const std::string creationError = "ERROR: Creating output file. (Press A key To Continue)";
const std::string writingError = "ERROR: Writing output file. (Press A key To Continue)";
const std::string question = "File already exists! Do you want to replace it? (y/N) ";

struct Command {
    const char* name;
    bool (*run)();
    std::string message;  // on row 20 while the command works
    // With an all-zero store at height 8: the file's size and first bytes.
    size_t size;
    std::string start;
};

const Command commands[] = {
    {"F6", saveFontFile, "Saving VGA font definition data as binary file. Please wait      ", 2097,
     "GLYMORA definition file Made by the Glymora team\x1a"},
    {"F5", saveFontAsC, "Saving VGA font definition data as C source Code. Please wait      ",
     11107, "/* Font definition data from GLYMORA */\r\n/* Character height is 8 */\r\n"},
};

void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

class SaveCommandTest : public EditorTest, public ::testing::WithParamInterface<Command> {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        workspace.charHeight = 8;
        // The info box and the edit grid hold something that a save must leave.
        showFontInfo("mine.fnt");
        setCursor(5, 3, workPage);
        writeText("\xDB\xDB", colourLightGrey, workPage);
    }

    // Types `name` at the prompt, queues `more` keys and runs the command.
    void save(const std::string& name, std::vector<uint8_t> more = {}) {
        typeText(name);
        keys({keyEnter});
        host::pushKeys(more);
        GetParam().run();
        EXPECT_EQ(host::keysQueued(), 0u);
        EXPECT_EQ(textAt(20, 2, 76), legendRow20) << "the legend comes back";
    }

    // Everything a save must leave as it was: the store, the height and the
    // screen above the help area.
    struct Untouched {
        std::vector<uint8_t> store;
        int16_t height;
        std::vector<uint8_t> screen;
    };
    Untouched untouched() const {
        Untouched u{std::vector<uint8_t>(store, store + glyphStoreBytes), workspace.charHeight, {}};
        for (int y = 0; y < 272; ++y)
            for (int x = 0; x < 640; ++x) u.screen.push_back(pixel(x, y));
        return u;
    }
    void expectUntouched(const Untouched& before) const {
        const Untouched now = untouched();
        EXPECT_TRUE(now.store == before.store) << "the glyph store changed";
        EXPECT_EQ(now.height, before.height);
        EXPECT_TRUE(now.screen == before.screen) << "the screen above the help area changed";
        EXPECT_EQ(textAt(14, 15, 25), "FONT NAME        mine.fnt");
    }

    TempWorkDir dir;
};

TEST_P(SaveCommandTest, NewNameIsWrittenAtOnceAndNothingElseChanges) {
    const Untouched before = untouched();
    save("new");
    const std::string file = readFile("new");
    EXPECT_EQ(file.size(), GetParam().size);
    EXPECT_EQ(file.substr(0, GetParam().start.size()), GetParam().start);
    EXPECT_STREQ(workspace.saveName, "new");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"new"});
    expectUntouched(before);
}

// While the question waits for its answer, the command's saving message
// stands over the prompt on row 20, and the question on the cleared row 22.
// N and Enter keep the old file; Y replaces it with its permissions kept.
TEST_P(SaveCommandTest, ExistingFileIsReplacedOnlyOnYes) {
    struct Answer {
        uint8_t key;
        bool replaced;
    };
    for (Answer a : {Answer{'N', false}, Answer{keyEnter, false}, Answer{'y', true}}) {
        SCOPED_TRACE(a.key);
        writeFile("old", "old contents");
        ASSERT_EQ(chmod("old", 0640), 0);
        const Untouched before = untouched();
        std::string row20, row22;
        host::setKeysExhaustedHandler([&] {
            row20 = textAt(20, 2, 76);
            row22 = textAt(22, 2, 76);
            host::pushKey(a.key);
        });
        save("old");
        EXPECT_EQ(row20, GetParam().message + std::string(76 - GetParam().message.size(), ' '));
        EXPECT_EQ(row22, question + std::string(22, ' '));
        const std::string file = readFile("old");
        if (a.replaced)
            EXPECT_EQ(file.size(), GetParam().size);
        else
            EXPECT_EQ(file, "old contents");
        struct stat info;
        ASSERT_EQ(stat("old", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"old"});
        expectUntouched(before);
    }
}

// An empty name, a missing folder, a folder at the name (no file to be
// asked about): the creation error at row 22, one key, then the legend;
// nothing is written and nothing else changes.
TEST_P(SaveCommandTest, UncreatableNameShowsTheCreationError) {
    ASSERT_EQ(mkdir("folder", 0755), 0);
    for (const char* name : {"", "nodir/f", "folder"}) {
        SCOPED_TRACE(name);
        const Untouched before = untouched();
        std::string shown;
        int waits = 0;
        host::setKeysExhaustedHandler([&] {
            if (waits++ > 0) {
                host::pushKey('n');  // a question that should not have come
                return;
            }
            shown = textAt(22, 2, 54);
            // An extended key goes on, both its codes (save() sees none left).
            host::pushKeys({keyExtended, 0x1B});
        });
        save(name);
        EXPECT_EQ(shown, creationError);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"folder"});
        expectUntouched(before);
    }
}

// A write that fails for real (the process may not write more than 1 KB to a
// file) shows the writing error, keeps the old file and leaves no temporary
// file behind.
TEST_P(SaveCommandTest, FailedWriteKeepsTheOldFile) {
    const std::string old(600, 'o');
    writeFile("keep", old);
    std::string shown;
    host::setKeysExhaustedHandler([&] {
        shown = textAt(22, 2, 53);
        host::pushKey('k');
    });
    {
        FileSizeLimit limit(1024);
        save("keep", {'y'});
    }
    EXPECT_EQ(shown, writingError);
    EXPECT_EQ(readFile("keep"), old);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"keep"});
}

// The last step of a save, moving the new file onto the name, fails (a
// folder with a file in it has been put at the name while the question
// waited; no permission lets a rename replace that): the writing error, the
// folder as it was, and no temporary file left.
TEST_P(SaveCommandTest, FailedRenameShowsTheWritingError) {
    writeFile("taken", "old contents");
    std::string shown;
    int waits = 0;
    host::setKeysExhaustedHandler([&] {
        if (waits++ == 0) {
            ASSERT_EQ(unlink("taken"), 0);
            ASSERT_EQ(mkdir("taken", 0755), 0);
            writeFile("taken/inside", "kept");
            host::pushKey('y');
            return;
        }
        shown = textAt(22, 2, 53);
        host::pushKey('k');
    });
    save("taken");
    EXPECT_EQ(shown, writingError);
    EXPECT_EQ(readFile("taken/inside"), "kept");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"taken"});
}

INSTANTIATE_TEST_SUITE_P(Commands, SaveCommandTest, ::testing::ValuesIn(commands),
                         [](const ::testing::TestParamInfo<Command>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
