// The host platform as users meet it: the real programs with their GLYM_
// settings, key scripts and screen dumps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/host/adapter/rom_fonts.h"
#include "tests/e2e/support/run_program.h"

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// Settings and key-script faults stop both programs before they start: no
// output on stdout, exit status 2, and a message naming the fault.
TEST(PlatformE2e, BadSettingsEndWithStatusTwoBeforeTheProgramRuns) {
    TempDir dir;
    writeFile(dir / "bad.keys", "Enter\n\"ok\" Shift+F1 Esc\n");
    const struct {
        Env env;
        std::vector<std::string> mentions;
    } cases[] = {
        {{{"GLYM_VIDEO", "foo"}}, {"GLYM_VIDEO", "foo", "window", "headless"}},
        {{{"GLYM_VIDEO", "headless"}, {"GLYM_ADAPTER", "cga"}},
         {"GLYM_ADAPTER", "cga", "vga", "vga-mono", "ega", "ega-mono", "none"}},
        {{{"GLYM_VIDEO", "headless"}, {"GLYM_KEYS", "bad.keys"}}, {"bad.keys", "Shift+F1"}},
        {{{"GLYM_VIDEO", "headless"}, {"GLYM_KEYS", "missing.keys"}}, {"missing.keys"}},
    };
    for (const char* program : {"glymora", "glymload"}) {
        for (const auto& c : cases) {
            ProgramRun run = runProgram(programPath(program), {"font.fnt"}, c.env, dir.path());
            SCOPED_TRACE(std::string(program) + ": " + run.err);
            EXPECT_EQ(run.exitStatus, 2);
            EXPECT_EQ(run.out, "");
            for (const auto& word : c.mentions) EXPECT_NE(run.err.find(word), std::string::npos);
        }
    }
}

// --help and --version answer on standard output with status 0 and start
// nothing, even with a bad setting; a file called --help is reached as
// ./--help, and anything more is the loader's usual usage error.
TEST(PlatformE2e, HelpAndVersionAnswerAndEndAtOnce) {
    TempDir dir;
    const Env badSetting = {{"GLYM_VIDEO", "foo"}};
    for (const char* program : {"glymora", "glymload"}) {
        SCOPED_TRACE(program);
        ProgramRun help = runProgram(programPath(program), {"--help"}, badSetting, dir.path());
        EXPECT_EQ(help.exitStatus, 0);
        EXPECT_EQ(help.out.rfind(std::string("Usage: ") + program, 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");
        ProgramRun version =
            runProgram(programPath(program), {"--version"}, badSetting, dir.path());
        EXPECT_EQ(version.exitStatus, 0);
        EXPECT_EQ(version.out.rfind(std::string(program) + " (Glymora) ", 0), 0u) << version.out;
    }
    const Env headless = {{"GLYM_VIDEO", "headless"}};
    ProgramRun file = runProgram(programPath("glymload"), {"./--help"}, headless, dir.path());
    EXPECT_EQ(file.exitStatus, 1);
    EXPECT_NE(file.out.find("./--help"), std::string::npos) << file.out;
    ProgramRun extra =
        runProgram(programPath("glymload"), {"--help", "font.fnt"}, headless, dir.path());
    EXPECT_EQ(extra.exitStatus, 1);
    EXPECT_EQ(extra.out.find("Usage: glymload FILE"), std::string::npos);
}

TEST(PlatformE2e, HeadlessEditorOutOfKeysWritesTheScreenAndEndsWithThree) {
    TempDir dir;
    ProgramRun run =
        runProgram(programPath("glymora"), {},
                   {{"GLYM_VIDEO", "headless"}, {"GLYM_SCREEN", "screen.png"}}, dir.path());
    EXPECT_EQ(run.exitStatus, 3) << run.err;
    host::IndexedImage screen = readScreen(dir / "screen.png");
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 350);
    // The working screen stands: the edit grid frame's left edge in light grey.
    for (int y = 4; y <= 266; ++y) ASSERT_EQ(screen.at(0, y), 7) << "y " << y;
}

// The line entry polls keyWaiting rather than reading a key: the script's end
// there ends the run the same way, with the typed text on the screen.
TEST(PlatformE2e, ScriptEndingInsideTheLineEntryEndsWithThree) {
    TempDir dir;
    writeFile(dir / "keys", "F6 \"ab\"");
    ProgramRun run =
        runProgram(programPath("glymora"), {},
                   {{"GLYM_VIDEO", "headless"}, {"GLYM_KEYS", "keys"}, {"GLYM_SCREEN", "s.png"}},
                   dir.path(), 10);
    EXPECT_EQ(run.exitStatus, 3) << run.err;
    host::IndexedImage screen = readScreen(dir / "s.png");
    ASSERT_EQ(screen.width, 640);
    ASSERT_EQ(screen.height, 350);
    // The save name's field starts at row 20, column 23, in the console's light grey.
    const char typed[] = "ab ";
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool lit = host::romFont8x14[typed[i] * 14 + y] & (0x80 >> x);
                ASSERT_EQ(screen.at((23 + i) * 8 + x, 20 * 14 + y), lit ? 7 : 0)
                    << "cell " << i << " pixel " << x << "," << y;
            }
}

TEST(PlatformE2e, AKeyScriptDrivesTheEditorToItsEnd) {
    TempDir dir;
    writeFile(dir / "keys", "Right Down  esc \"y\"\n");
    ProgramRun run =
        runProgram(programPath("glymora"), {},
                   {{"GLYM_VIDEO", "headless"}, {"GLYM_KEYS", "keys"}, {"GLYM_SCREEN", "end.png"}},
                   dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    host::IndexedImage screen = readScreen(dir / "end.png");
    EXPECT_EQ(screen.width, 720);
    EXPECT_EQ(screen.height, 400) << "back in VGA text mode";
}

// The screen dump is saved as a font is: an old dump keeps its mode, and
// another user's link at the name in a shared folder is not followed (the
// file it points to keeps its contents), with a message that says so.
TEST(PlatformE2e, TheScreenDumpGoesThroughTheSafeSave) {
    TempDir dir;
    writeFile(dir / "old.png", "old");
    ASSERT_EQ(chmod((dir / "old.png").c_str(), 0640), 0);
    const Env headless = {{"GLYM_VIDEO", "headless"}, {"GLYM_SCREEN", "old.png"}};
    ProgramRun run = runProgram(programPath("glymload"), {"missing.fnt"}, headless, dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(readScreen(dir / "old.png").height, 400);
    struct stat info;
    ASSERT_EQ(stat((dir / "old.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (geteuid() != 0) GTEST_SKIP() << "not root: cannot give the link to another user";
    std::filesystem::create_directory(dir / "shared");
    ASSERT_EQ(chmod((dir / "shared").c_str(), 01777), 0);
    writeFile(dir / "victim", "mine");
    ASSERT_EQ(chmod((dir / "victim").c_str(), 0600), 0);
    ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "shared/s.png").c_str()), 0);
    ASSERT_EQ(lchown((dir / "shared/s.png").c_str(), 65534, 65534), 0);
    for (const char* program : {"glymora", "glymload"}) {
        SCOPED_TRACE(program);
        ProgramRun linked =
            runProgram(programPath(program), {"missing.fnt"},
                       {{"GLYM_VIDEO", "headless"}, {"GLYM_SCREEN", "shared/s.png"}}, dir.path());
        EXPECT_EQ(readFile(dir / "victim"), "mine");
        EXPECT_NE(linked.err.find(std::string(program) +
                                  ": cannot write the screen to shared/s.png: shared/s.png is a "
                                  "link of another user in a folder others may write; not "
                                  "followed\n"),
                  std::string::npos)
            << linked.err;
    }
}

// Without any EGA or VGA the editor's message stands on the emulated text screen.
TEST(PlatformE2e, NoAdapterMessageReachesStdoutAndTheTextScreen) {
    TempDir dir;
    ProgramRun run = runProgram(
        programPath("glymora"), {},
        {{"GLYM_VIDEO", "headless"}, {"GLYM_ADAPTER", "none"}, {"GLYM_SCREEN", "none.png"}},
        dir.path());
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "Glymora requires an EGA or VGA display to operate\n");
    host::IndexedImage screen = readScreen(dir / "none.png");
    ASSERT_EQ(screen.height, 400);
    // 'G' in the VGA ROM font at row 0, column 0.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(screen.at(x, y), (host::romFont8x16['G' * 16 + y] & (0x80 >> x)) ? 7 : 0);
}

TEST(PlatformE2e, WithoutAnyDisplay) {
    TempDir dir;
    TempDir runtime;
    std::string font(49 + 256 * 8, '\0');
    writeFile(dir / "f.fnt", font);
    const Env noDisplay = {{"XDG_RUNTIME_DIR", runtime.path().string()}};
    ProgramRun editor = runProgram(programPath("glymora"), {}, noDisplay, dir.path());
    EXPECT_EQ(editor.exitStatus, 1);
    EXPECT_EQ(editor.out, "Glymora requires an EGA or VGA display to operate\n");

    ProgramRun loader = runProgram(programPath("glymload"), {"f.fnt"}, noDisplay, dir.path());
    EXPECT_EQ(loader.exitStatus, 1);
    EXPECT_NE(loader.err.find("glymload: nowhere to install the font: standard output is not a "
                              "Linux console and no window can be opened"),
              std::string::npos)
        << loader.err;
    // A usage error makes no video call, so it does not look for a display.
    ProgramRun usage = runProgram(programPath("glymload"), {}, noDisplay, dir.path());
    EXPECT_EQ(usage.exitStatus, 1);
    EXPECT_EQ(usage.err.find("nowhere"), std::string::npos) << usage.err;
}

// The loader's text screen shows its lines in the font it installed, with as
// many rows as the character height allows.
TEST(PlatformE2e, HeadlessLoaderShowsItsLinesInTheNewFont) {
    const struct {
        int height;
        const char* adapter;
        int screenHeight;
    } cases[] = {{8, "vga", 400}, {14, "vga", 400}, {16, "vga", 400}, {14, "ega", 350}};
    for (auto c : cases) {
        SCOPED_TRACE(c.height);
        TempDir dir;
        std::string font(49, 'h');
        for (int ch = 0; ch < 256; ++ch)
            for (int r = 0; r < c.height; ++r) font += static_cast<char>(ch ^ (r * 37));
        writeFile(dir / "f.fnt", font);
        ProgramRun run = runProgram(
            programPath("glymload"), {"f.fnt"},
            {{"GLYM_VIDEO", "headless"}, {"GLYM_ADAPTER", c.adapter}, {"GLYM_SCREEN", "t.png"}},
            dir.path());
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        ASSERT_EQ(run.out.substr(0, 9), "GLYMLOAD ");
        host::IndexedImage screen = readScreen(dir / "t.png");
        ASSERT_EQ(screen.width, c.screenHeight == 400 ? 720 : 640);
        ASSERT_EQ(screen.height, c.screenHeight);
        // Row 0 starts with the banner's 'G', drawn with the file's glyph rows.
        for (int r = 0; r < c.height; ++r) {
            uint8_t bits = static_cast<uint8_t>(font[49 + 'G' * c.height + r]);
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(screen.at(x, r), (bits & (0x80 >> x)) ? 7 : 0) << r << "," << x;
        }
    }
}

}  // namespace
