// The window's close as the editor reads it (0 and scanClose from readKey):
// at whatever key wait it comes, the exit question stands over the help area,
// and a no leaves the screen exactly as it was without the close.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/startup.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/host/adapter/adapter_testing.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

struct Screen {
    std::vector<uint8_t> pixels;
    uint8_t mode, page;
    int row, column;
    std::string rows;  // for failure messages
    bool operator==(const Screen& o) const {
        return pixels == o.pixels && mode == o.mode && page == o.page && row == o.row &&
               column == o.column;
    }
};

// Where two screens differ, for a failure's message.
std::string differences(const Screen& a, const Screen& b) {
    std::string d = "mode " + std::to_string(a.mode) + "/" + std::to_string(b.mode) + " cursor " +
                    std::to_string(a.row) + "," + std::to_string(a.column) + "/" +
                    std::to_string(b.row) + "," + std::to_string(b.column);
    const size_t width = a.mode == videoModeEga640x350 ? 640 : 160;
    int shown = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size() && shown < 5; ++i)
        if (a.pixels[i] != b.pixels[i]) {
            d += " at " + std::to_string(i % width) + "," + std::to_string(i / width);
            ++shown;
        }
    if (a.mode == videoModeEga640x350) {
        // The help area's rows as text.
        d += "\n[" + a.rows + "]\n[" + b.rows + "]";
    } else {
        d += "\n[" + a.rows + "]\n[" + b.rows + "]";
    }
    return d;
}

class CloseKeyTest : public EditorTest {
  protected:
    static Screen screenNow() {
        Screen s{{}, host::currentVideoMode(), host::displayedPage(), 0, 0, {}};
        host::pageCursor(s.page, &s.row, &s.column);
        if (s.mode == videoModeEga640x350) {
            for (int y = 0; y < 350; ++y)
                for (int x = 0; x < 640; ++x) s.pixels.push_back(host::pagePixel(s.page, x, y));
            s.rows = textAt(20, 0, 80) + "|" + textAt(22, 0, 80);
        } else {
            for (int row = 0; row < host::textRows(); ++row)
                for (int column = 0; column < 80; ++column) {
                    const host::TextCell cell = host::textCell(row, column);
                    s.pixels.insert(s.pixels.end(), {cell.character, cell.attribute});
                    if (row == 27) s.rows += static_cast<char>(cell.character);
                }
        }
        return s;
    }

    // Runs the editor on `typed`; at the first key wait past them the screen
    // is taken, then n, Esc and y (again as needed) end the editor.
    Screen screenAfter(const std::vector<uint8_t>& typed) {
        Screen taken;
        int waits = 0;
        host::setKeysExhaustedHandler([&] {
            if (waits++ == 0) taken = screenNow();
            if (waits > 8) {
                std::fprintf(stderr, "the editor did not end\n");
                std::abort();
            }
            host::pushKeys({'n', keyEsc, 'y'});
        });
        host::pushKeys(typed);
        runEditor(nullptr);
        host::setKeysExhaustedHandler(nullptr);
        return taken;
    }
    TempWorkDir dir;
};

TEST_F(CloseKeyTest, ANoPutsBackWhatTheQuestionCoveredAtEveryWait) {
    for (const char* name : {"old", "ab1", "ab2"}) writeFile(name, "old");
    struct Case {
        const char* wait;
        std::vector<uint8_t> keys;
        bool looksAsked = false;  // the question asked over itself
    };
    const Case cases[] = {
        {"the browser", {}},
        {"the glyph editor", {keyEnter, 0, scanRight}},
        {"the save prompt", {0, scanF6, 'a', 'b', 0, scanLeft}},
        {"the read prompt over the legend", {0, scanF4, 'x'}},
        {"the names a second Tab lists", {0, scanF4, 'a', keyTab, keyTab}},
        {"the height in the info box", {0, scanF7, '1'}},
        {"the characters prompt", {keyCtrlU}},
        {"the overwrite question", {0, scanF6, 'o', 'l', 'd', keyEnter}},
        {"the reading error", {0, scanF4, 'n', 'o', keyEnter}},
        {"the glyphs PgDn adds", {0, scanPgDn}},
        {"the exit question itself", {keyEsc}, true},
        // The preview keeps its typed line from one run to the next.
        {"the preview",
         {0, scanF10, keyBackspace, keyBackspace, keyBackspace, keyBackspace, keyBackspace, 'a'}},
        {"the key help", {'?'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        const Screen without = screenAfter(c.keys);
        std::vector<uint8_t> closed = c.keys;
        closed.insert(closed.end(), {0, scanClose});
        // The question stands where it always does (in text mode at the cursor).
        const Screen asked = screenAfter(closed);
        if (!c.looksAsked) EXPECT_FALSE(asked == without) << "no question came";
        closed.push_back('n');
        const Screen after = screenAfter(closed);
        EXPECT_TRUE(after == without) << differences(after, without);
    }
}

// The typing goes on after the no, as the editor stood.
TEST_F(CloseKeyTest, APromptTakesItsTextOnAfterTheNo) {
    host::setKeysExhaustedHandler([] { host::pushKeys({keyEsc, 'y'}); });
    host::pushKeys({0, scanF6, 'a', 0, scanClose, 'n', 'b', keyEnter});
    runEditor(nullptr);
    EXPECT_GT(readFile("ab").size(), 256u * 14);
}

TEST_F(CloseKeyTest, ASecondCloseOrAYesEnds) {
    for (const std::vector<uint8_t>& keys :
         {std::vector<uint8_t>{0, scanF6, 'a', 0, scanClose, 'y'},
          std::vector<uint8_t>{keyEnter, 0, scanClose, 0, scanClose}}) {
        EXPECT_EXIT(
            {
                host::pushKeys(keys);
                runEditor(nullptr);
                std::_Exit(8);
            },
            testing::ExitedWithCode(0), "");
    }
}

}  // namespace
