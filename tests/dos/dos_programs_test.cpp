// GLYMORA.COM and GLYMLOAD.COM in DOSBox, whose video BIOS nobody here
// wrote, against the host build on the same key scripts: every screen pixel,
// every file byte and every exit status the same. The host draws with the
// ROM fonts that DOSBox's BIOS gives (GLYM_ROM_FONTS), so that the
// comparison can be exact.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "fontfile/formats/font.h"
#include "platform/host/session/key_script.h"
#include "tests/dos/support/dosbox_session.h"
#include "tests/e2e/support/run_program.h"
#include "tests/window/support/x_display.h"

namespace {

std::vector<uint8_t> keys(const std::string& script) {
    std::vector<uint8_t> codes;
    const host::Failure failed = host::parseKeyScript(script, &codes);
    EXPECT_FALSE(failed) << failed->message();
    return codes;
}

// The host's glymload on the same font file (`name` holding `bytes`, in
// the folder `folder` of `root`, with the ROM fonts ROMDUMP wrote there)
// shows the very pixels of the DOS screen (a VGA's 720 x 400).
void expectLoaderScreenAsHost(const std::filesystem::path& root, const std::string& folder,
                              const std::string& name, const std::string& bytes,
                              const DosScreen& screen) {
    const auto hostDir = root / folder;
    std::filesystem::create_directories(hostDir);
    writeFile(hostDir / name, bytes);
    const ProgramRun host = runProgram(programPath("glymload"), {name},
                                       {{"GLYM_VIDEO", "headless"},
                                        {"GLYM_SCREEN", (hostDir / "screen.png").string()},
                                        {"GLYM_ROM_FONTS", (root / "ROMFONTS.BIN").string()}},
                                       hostDir);
    ASSERT_EQ(host.exitStatus, 0) << host.err;
    const host::IndexedImage hostScreen = readScreen(hostDir / "screen.png");
    const host::IndexedImage dosScreen = dosTextPixels(screen, 400);
    ASSERT_EQ(hostScreen.width, dosScreen.width);
    ASSERT_EQ(hostScreen.height, dosScreen.height);
    int differing = 0;
    for (size_t k = 0; k < dosScreen.pixels.size(); ++k)
        differing += dosScreen.pixels[k] != hostScreen.pixels[k];
    EXPECT_EQ(differing, 0) << "pixels that differ from the host's";
}

// A font file of `height` rows whose every glyph differs from the others.
std::string fontFile(int height) {
    std::string bytes = "GLYMORA definition file Made by the Glymora team\x1a";
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < height; ++r) bytes += static_cast<char>(c ^ (r * 37 + 11));
    return bytes;
}

// A console font of the system, unpacked, as the converter writes it as a
// PSF of that version when it came from no PSF: the bytes that a save of it
// from the editor gives back, on Linux and on DOS.
std::string consoleFont(const char* name, bool psf1) {
    const std::string packed = readFile(std::filesystem::path("/usr/share/consolefonts") / name);
    std::vector<uint8_t> bytes(packed.begin(), packed.end()), plain;
    EXPECT_EQ(fontformats::gunzip(bytes, plain), "") << name;
    fontformats::ReadResult read = fontformats::readFont(fontformats::Format::psf, plain, {});
    EXPECT_EQ(read.error, "") << name;
    read.font.source = {};
    std::vector<uint8_t> out;
    EXPECT_EQ(fontformats::writePsf(read.font, psf1, out), "") << name;
    return std::string(out.begin(), out.end());
}

struct EditorCase {
    const char* name;  // also the DOS folder: 8 characters at most
    const char* script;
    std::map<std::string, std::string> files;
    std::vector<std::string> written;  // files the run writes, compared byte for byte
    // A folder made on the host only, at a name that DOS refuses to create:
    // the host then gives the same creation error.
    const char* hostFolder = nullptr;
    const char* arguments = "";  // GLYMORA's command tail, the host's one argument
};

const std::vector<EditorCase> editorCases = {
    {"WORKING", "", {}, {}},
    {"BROWSE", "Right Right Down Down Left Up F12 x Tab Ctrl+C Right", {}, {}},
    {"GLYPH", "Down Enter Space Right Space Down I U D C Space V H Right Space", {}, {}},
    {"GLYPH2", "Right Enter Space Down Space H V Esc Right Enter I Enter", {}, {}},
    {"ROM8", "F1", {}, {}},
    {"ROM16", "F3", {}, {}},
    {"ROM14", "F1 F2", {}, {}},
    {"HEIGHT", "F7 \"9\" Enter F8 F9 F9 F7 \"16\" Enter", {}, {}},
    {"SAVE", "F7 \"12\" Enter Space F6 \"A.FNT\" Enter F5 \"A.C\" Enter", {}, {"A.FNT", "A.C"}},
    {"ASK", "F6 \"B.FNT\" Enter", {{"B.FNT", "old"}}, {"B.FNT"}},
    {"REPLACE", "F6 \"B.FNT\" Enter y", {{"B.FNT", "old"}}, {"B.FNT"}},
    {"KEEP", "F5 \"B.C\" Enter n", {{"B.C", "old"}}, {"B.C"}},
    {"LOAD", "Right Right F4 \"C.FNT\" Enter Enter", {{"C.FNT", fontFile(10)}}, {}},
    {"LOADERR", "F4 \"NONE.FNT\" Enter", {}, {}},
    // A name longer than the info box: its end after "...", gone whole after F2.
    {"LONGNAME",
     "F4 \"./././././././././././././././././././C.FNT\" Enter",
     {{"C.FNT", fontFile(10)}},
     {}},
    {"LONGBACK",
     "F4 \"./././././././././././././././././././C.FNT\" Enter F2",
     {{"C.FNT", fontFile(10)}},
     {}},
    {"BADNAME", "F6 \"NODIR/A.FNT\" Enter", {}, {}},
    // Esc leaves every prompt with nothing done, the legend back.
    {"ESCAPE",
     "Right Space F4 \"A.FNT\" Esc F6 \"B.FNT\" Esc F5 Esc F7 \"9\" Esc Ctrl+U Esc Enter "
     "Ctrl+U \"U+0041\" Esc Space",
     {},
     {}},
    // Trailing blanks are no part of a name; a blank name is the empty one.
    {"BLANKS",
     "F6 \"T.FNT  \" Enter F5 \"T.C \" Enter F4 \"C.FNT \" Enter F6 \"  \" Enter",
     {{"C.FNT", fontFile(10)}},
     {"T.FNT", "T.C"}},
    // A name longer than 8.3 is refused, not cut to a name that DOS has.
    {"READ83", "F4 \"LONGNAME1.FNT\" Enter", {{"LONGNAME.FNT", fontFile(10)}}, {}},
    {"SAVE83", "F6 \"LONGNAME1.FNT\" Enter", {{"LONGNAME.FNT", "old"}}, {}, "LONGNAME1.FNT"},
    // Tab completes a name from the folder's (the typed part in capitals,
    // as DOS has its names): whole, and to the common part of two.
    {"TAB", "F4 \"C\" Tab Enter", {{"CFONT.FNT", fontFile(10)}}, {}},
    {"TABPART", "F6 \"AB\" Tab", {{"ABCD1.FNT", "x"}, {"ABCD2.FNT", "y"}}, {}},
    // A font named on the command line is opened after the title.
    {"STARTARG", "Right", {{"C.FNT", fontFile(10)}}, {}, nullptr, "C.FNT"},
    {"STARTERR", "", {}, {}, nullptr, "NONE.FNT"},
    {"QUESTION", "Esc", {}, {}},
    {"EXITNO", "Esc x n Right", {}, {}},
    {"EXIT", "Esc y", {}, {}},
    {"UNDO",
     "Down Down Enter Space I Right Space Ctrl+Z Ctrl+C Esc Right Ctrl+V F8 Ctrl+Z Ctrl+Z "
     "Ctrl+Y Enter Ctrl+Z Ctrl+Y",
     {},
     {}},
    // Ranges: Shift+arrows (the BIOS's arrows with Shift reported apart),
    // Esc dropping one, the operations on every glyph of one and their undo;
    // the new keys of the glyph editor; Ctrl+G; the key help page.
    {"RANGE", "Down Shift+Right Shift+Right Shift+Down Esc Shift+Left Shift+Up", {}, {}},
    {"RANGEOPS", "Down Shift+Right Shift+Right I Ctrl+Right B Ctrl+Up V Ctrl+Z", {}, {}},
    {"EDITOPS", "Down Enter Down Down Ins B Ctrl+Left Ctrl+Down Del Ctrl+Z", {}, {}},
    {"GOTO", "Ctrl+G \"A\" Enter Shift+Right Ctrl+G \"U+0416\" Enter", {}, {}},
    {"KEYHELP", "Enter ?", {}, {}},
    // Four whole-font steps are held, and undone back to the start-up font.
    {"UNDO4", "F1 F2 F1 F2 Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z", {}, {}},
    // And five of the largest (16-row fonts over 14-row ones and back).
    {"UNDO5", "F3 F2 F3 F2 F3 Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z", {}, {}},
    // The history beyond the segment holds as many as the host's: twenty
    // loads undone but the first, then one redone.
    {"UNDO20",
     "F3 F2 F1 F3 F2 F1 F3 F2 F1 F3 F2 F1 F3 F2 F1 F3 F2 F1 F3 F2 Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z "
     "Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z Ctrl+Z "
     "Ctrl+Z Ctrl+Z Ctrl+Y",
     {},
     {}},
    // The preview's text screens: 80 and 40 columns, 9 and 8 dots, heights
    // 14, 16 and an odd one, the colour pairs up to the bright background;
    // and the working screen after one.
    {"PREV80", "F10 a b", {}, {}},
    {"PREV8DOT", "F10 F9", {}, {}},
    {"PREV40", "F10 Tab", {}, {}},
    {"PREV40x8", "F10 Tab F9 F8", {}, {}},
    {"PREV40B", "F10 Tab PgDn a", {}, {}},
    {"PREVH9", "F7 \"9\" Enter F10 F8 F8 F8 F8", {}, {}},
    {"PREVH8", "F1 F7 \"8\" Enter Enter F10 F8 F8 F8", {}, {}},
    {"PREVH16", "F3 F7 \"16\" Enter F10 F8 F8", {}, {}},
    {"PREVBACK", "Right Enter Space Down F10 Tab F9 F8 Esc Space", {}, {}},
    // Mouse changes in the key script: a glyph picked and opened, the
    // wheel, a legend text, cells painted and cleared by drags and undone,
    // a click on the panel from the editor, clicks that do nothing (below
    // the height, on a question), and a painted glyph saved.
    {"MPICK", "Click(126,34) Wheel(-1) Wheel(+1) Click(126,34) Click(126,34)", {}, {}},
    {"MLEGEND", "Click(20,284) Click(380,312)", {}, {}},
    {"MDRAG", "Enter Drag(18,30,50,30) RightDrag(42,30,26,30) Click(34,60)", {}, {}},
    {"MUNDO", "Enter Drag(18,30,50,30) Drag(18,44,50,44) Ctrl+Z", {}, {}},
    {"MPANEL", "Enter Space Click(442,284) Click(126,34)", {}, {}},
    {"MNOTHING", "F7 \"8\" Enter Enter Click(20,150) Click(300,250) Esc Click(126,34) n", {}, {}},
    {"MSAVE", "Enter Drag(18,30,50,58) Esc F6 \"M.FNT\" Enter", {}, {"M.FNT"}},
    // The whole font: rows past 16 and glyphs past the first bank come in
    // from beyond the segment and go back there, for a glyph, for every
    // glyph (F8, F9, their undo), a range and a save.
    {"TALL32",
     "F3 F7 \"32\" Enter Down Enter Down Down Space Esc F8 F6 \"T.FNT\" Enter",
     {},
     {"T.FNT"}},
    {"TALLUNDO", "F3 F7 \"32\" Enter F9 F9 Ctrl+Z F7 \"20\" Enter Ctrl+Z Ctrl+Z", {}, {}},
    {"BANK2", "PgDn y Right Enter Space Down Space Esc Ctrl+Z Ctrl+Y PgUp Space PgDn", {}, {}},
    {"BANKTALL",
     "F3 F7 \"32\" Enter PgDn y Down Enter Space Esc F9 PgUp Enter Space Esc PgDn F6 "
     "\"B.FNT\" Enter",
     {},
     {"B.FNT"}},
    {"COPYBIG",
     "Shift+Down Shift+Down Shift+Down Shift+Down Shift+Down Shift+Down Shift+Down Shift+Down "
     "Shift+Down Ctrl+C Right PgDn y Down Ctrl+V I Ctrl+Z",
     {},
     {}},
    // The preview's 512-character mode over both banks, the second edited;
    // Ctrl+G into the second bank.
    {"PREV512", "F3 PgDn y Down Enter Space Right Space Esc F10", {}, {}},
    {"GOTO512", "PgDn y PgUp Ctrl+G \"1F0\" Enter Enter Space", {}, {}},
    {"TAKE",
     "F3 F7 \"32\" Enter PgDn y Ctrl+F4 \"C.FNT\" Enter PgUp",
     {{"C.FNT", fontFile(10)}},
     {}},
    {"CHARS",
     "Right Right Ctrl+U End \" U+0416 U+0041+0308\" Enter Left Left Ctrl+G \"U+0416\" Enter",
     {},
     {}},
    // Console fonts, read and written through GLYMPSF.COM: 512 glyphs with
    // their table (sequences among them), a glyph and its characters changed
    // and saved; a PSF1 goes back as one; a font of no table of its own
    // saved at 32 rows and read back; a broken one refused.
    {"PSFREAD",
     "F4 \"A.PSF\" Enter PgDn Ctrl+G \"U+05D0\" Enter",
     {{"A.PSF", consoleFont("LatArCyrHeb-16.psf.gz", false)}},
     {}},
    {"PSFSAVE",
     "F4 \"A.PSF\" Enter Down Enter Space Esc Ctrl+U End \" U+0416\" Enter F6 \"B.PSF\" Enter",
     {{"A.PSF", consoleFont("LatArCyrHeb-16.psf.gz", false)}},
     {"B.PSF"}},
    {"PSF1",
     "F4 \"P.PSF\" Enter Right Enter Space Esc F6 \"Q.PSF\" Enter PgDn y F6 \"P.PSF\" Enter y",
     {{"P.PSF", consoleFont("cp850-8x8.psf.gz", true)}},
     {"Q.PSF", "P.PSF"}},
    {"PSFTALL",
     "F3 F7 \"32\" Enter Down Enter Space Esc F6 \"T.PSF\" Enter F1 F4 \"T.PSF\" Enter PgDn",
     {},
     {"T.PSF"}},
    {"PSFBAD",
     "F4 \"BAD.PSF\" Enter",
     {{"BAD.PSF", consoleFont("cp850-8x8.psf.gz", false).substr(0, 100)}},
     {}},
};

class DosEditor : public ::testing::TestWithParam<std::string> {
  protected:
    struct Session {
        TempDir dir;
        std::vector<DosResult> results;
    };
    // One DOSBox session per machine runs every case.
    static Session& session(const std::string& machine) {
        static std::map<std::string, std::unique_ptr<Session>> sessions;
        auto& s = sessions[machine];
        if (!s) {
            s = std::make_unique<Session>();
            std::vector<DosCase> cases;
            for (const EditorCase& c : editorCases)
                cases.push_back({c.name, "GLYMORA", c.arguments, keys(c.script), true, c.files});
            s->results = runInDosBox(s->dir.path(), machine, cases);
        }
        return *s;
    }
    void SetUp() override {
        if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    }
};

TEST_P(DosEditor, EveryCaseMatchesTheHostBuild) {
    const std::string machine = GetParam();
    Session& s = session(machine);
    const std::string romFonts = (s.dir.path() / "ROMFONTS.BIN").string();
    ASSERT_EQ(readFile(romFonts).size(), 9728u) << "ROMDUMP wrote no ROM fonts";
    for (size_t i = 0; i < editorCases.size(); ++i) {
        const EditorCase& c = editorCases[i];
        SCOPED_TRACE(std::string(c.name) + " on " + machine);
        const DosResult& dos = s.results[i];
        // The same case on the host, in a folder of its own.
        const auto hostDir = s.dir.path() / (std::string("host-") + c.name);
        std::filesystem::create_directories(hostDir);
        for (const auto& [name, content] : c.files) writeFile(hostDir / name, content);
        if (c.hostFolder) std::filesystem::create_directories(hostDir / c.hostFolder);
        writeFile(hostDir / "keys.txt", c.script);
        std::vector<std::string> arguments;
        if (*c.arguments) arguments.push_back(c.arguments);
        ProgramRun host = runProgram(programPath("glymora"), arguments,
                                     {{"GLYM_VIDEO", "headless"},
                                      {"GLYM_ADAPTER", machine == "ega" ? "ega" : "vga"},
                                      {"GLYM_KEYS", (hostDir / "keys.txt").string()},
                                      {"GLYM_SCREEN", (hostDir / "screen.png").string()},
                                      {"GLYM_ROM_FONTS", romFonts}},
                                     hostDir);
        EXPECT_EQ(dos.exitStatus, host.exitStatus) << host.err;
        DosScreen screen;
        ASSERT_TRUE(readDosScreen(dos.folder / "SCREEN.SCR", &screen)) << "no screen dump";
        if (host.exitStatus == 0) {
            // A confirmed exit leaves text mode 3 behind, cleared.
            EXPECT_EQ(screen.mode, 3);
            EXPECT_EQ(screen.rows, 25);
            for (size_t k = 0; k < screen.cells.size(); k += 2)
                ASSERT_EQ(screen.cells[k], ' ') << "cell " << k / 2;
            continue;
        }
        if (screen.mode != 0x10) {
            // The preview's text mode, in the adapter's own pixels.
            const host::IndexedImage hostScreen = readScreen(hostDir / "screen.png");
            const host::IndexedImage dosScreen =
                dosTextPixels(screen, machine == "ega" ? 350 : 400);
            ASSERT_EQ(dosScreen.width, hostScreen.width);
            ASSERT_EQ(dosScreen.height, hostScreen.height);
            int differing = 0;
            std::string first;
            for (size_t k = 0; k < dosScreen.pixels.size(); ++k)
                if (dosScreen.pixels[k] != hostScreen.pixels[k] && differing++ == 0)
                    first = "(" + std::to_string(k % dosScreen.width) + "," +
                            std::to_string(k / dosScreen.width) + ") DOS " +
                            std::to_string(dosScreen.pixels[k]) + ", host " +
                            std::to_string(hostScreen.pixels[k]);
            EXPECT_EQ(differing, 0) << "first: " << first;
            continue;
        }
        ASSERT_EQ(screen.mode, 0x10);
        const host::IndexedImage hostScreen = readScreen(hostDir / "screen.png");
        ASSERT_EQ(hostScreen.width, 640);
        ASSERT_EQ(hostScreen.height, 350);
        int differing = 0;
        std::string first;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x)
                if (screen.pixels.at(x, y) != hostScreen.at(x, y) && differing++ == 0)
                    first = "(" + std::to_string(x) + "," + std::to_string(y) + ") DOS " +
                            std::to_string(screen.pixels.at(x, y)) + ", host " +
                            std::to_string(hostScreen.at(x, y));
        EXPECT_EQ(differing, 0) << "first: " << first;
        // The folders hold the same files: nothing left behind on either side.
        auto names = [](const std::filesystem::path& folder,
                        std::initializer_list<const char*> harness) {
            std::set<std::string> found;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                found.insert(entry.path().filename().string());
            for (const char* name : harness) found.erase(name);
            return found;
        };
        EXPECT_EQ(names(dos.folder, {"KEYS.BIN", "SCREEN.SCR", "OUT.TXT", "STATUS.TXT"}),
                  names(hostDir, {"keys.txt", "screen.png", c.hostFolder ? c.hostFolder : ""}));
        for (const std::string& name : c.written) {
            const std::string written = readFile(dos.folder / name);
            EXPECT_FALSE(written.empty()) << name;
            EXPECT_TRUE(written == readFile(hostDir / name)) << name << " differs";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, DosEditor, ::testing::Values("vgaonly", "ega"));

// The mouse service against DOSBox's own driver: MOUSECHK's checks, and the
// editor run without a key script on keys put into the BIOS's queue (the
// wait for a key or a mouse change is the one that takes them), with the
// driver and with INT 33h unset, and on keys from a file.
TEST(DosMouseDriver, ThePointerIsOnlyShownWhileWaitingAndKeysStillWork) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    // Enter Space Right Space Esc F6 "A" Enter Esc y, as BIOS key words.
    const std::string biosKeys = "C:\\MOUSECHK K 1C0D 3920 4D00 3920 011B 4000 1E41 1C0D 011B 1579";
    const char* const hostKeys = "Enter Space Right Space Esc F6 \"A\" Enter Esc y";
    TempDir dir;
    std::vector<DosCase> cases = {
        {"CHECK", "MOUSECHK", "", {}, false, {}},
        {"DRIVER", "GLYMORA", "", {}, false, {}, true, biosKeys},
        // Keys from a file (the same keys as DOS reads them: 0 and the scan
        // code for F6 and Right): the mouse is left alone, the file is read.
        {"REDIRECT",
         "GLYMORA",
         "<KEYS.IN",
         {},
         false,
         {{"KEYS.IN", std::string("\x0d\x20\x00\x4d\x20\x1b\x00\x40\x41\x0d\x1b\x79", 12)}}},
        // Last: INT 33h stays unset for the rest of the session.
        {"NODRIVER", "GLYMORA", "", {}, false, {}, true, "C:\\MOUSECHK N\n" + biosKeys},
    };
    const std::vector<DosResult> results = runInDosBox(dir.path() / "dos", "vgaonly", cases);
    ASSERT_EQ(results.size(), cases.size());

    const std::string& check = results[0].out;
    SCOPED_TRACE(check);
    unsigned buttons = 0;
    int shown0 = -1, shown1 = -1, hidden0 = -1, hidden1 = -1;
    ASSERT_EQ(std::sscanf(check.c_str(), "buttons %u shown %d %d hidden %d %d", &buttons, &shown0,
                          &shown1, &hidden0, &hidden1),
              5);
    EXPECT_GE(buttons, 2u);
    // The pointer is drawn on the page shown, and hiding it takes it away.
    EXPECT_EQ(shown0, 0);
    EXPECT_GT(shown1, 0);
    EXPECT_EQ(hidden0, 0);
    EXPECT_EQ(hidden1, 0);
    EXPECT_NE(check.find("state 0 100 50\n"), std::string::npos) << "AX=0003h read back";
    // The first wait: reset, wheel API, range, page, then the pointer shown
    // while it waits and hidden before it returns (a key was waiting).
    EXPECT_NE(check.find("calls 0 11 7 8 1D 1 2\n"), std::string::npos);
    EXPECT_NE(check.find("wait 0 lit 0 key 1\n"), std::string::npos) << "screen or key touched";
    // No driver: INT 33h called for the reset alone; no vector: not at all.
    EXPECT_NE(check.find("no vector 0 no driver 0 calls 1\n"), std::string::npos);

    const auto host = dir / "host";
    std::filesystem::create_directories(host);
    writeFile(host / "keys.txt", hostKeys);
    const ProgramRun hostRun =
        runProgram(programPath("glymora"), {},
                   {{"GLYM_VIDEO", "headless"},
                    {"GLYM_KEYS", (host / "keys.txt").string()},
                    {"GLYM_ROM_FONTS", (dir / "dos" / "ROMFONTS.BIN").string()}},
                   host);
    ASSERT_EQ(hostRun.exitStatus, 0) << hostRun.err;
    const std::string saved = readFile(host / "A");
    ASSERT_FALSE(saved.empty());
    for (size_t i = 1; i < results.size(); ++i) {
        SCOPED_TRACE(cases[i].folder);
        EXPECT_EQ(results[i].exitStatus, 0);
        EXPECT_TRUE(readFile(results[i].folder / "A") == saved) << "the saved font differs";
    }
}

// DOSBox on `machine` in its own window on the X server, the screen at its
// own size (no scaler, no aspect correction) and the host pointer used
// without being captured, `dir` mounted as C: and `commands` run there;
// the window's id, or empty.
std::string startDosBoxWindow(const XServer& x, const TempDir& dir, const std::string& machine,
                              const std::string& commands, Child* dosbox) {
    writeFile(dir / "dosbox.conf",
              "[sdl]\noutput=surface\nautolock=false\n[render]\naspect=false\nscaler=none\n"
              "[dosbox]\nmachine=" +
                  machine +
                  "\nmemsize=4\n[cpu]\ncore=dynamic\ncycles=fixed 200000\n"
                  "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n[autoexec]\n"
                  "mount c \"" +
                  dir.path().string() + "\"\nc:\n" + commands + "exit\n");
    if (!dosbox->start({findOnPath("dosbox"), "-conf", (dir / "dosbox.conf").string(), "-exit"},
                       cleanEnvironment({"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy",
                                         "HOME=" + dir.path().string()}),
                       dir / "dosbox.out", dir / "dosbox.err"))
        return {};
    const CommandResult found =
        runXClient(x.display(), {"xdotool", "search", "--sync", "--name", "DOSBox"}, 30);
    if (found.status != 0) return {};
    return found.out.substr(0, found.out.find('\n'));
}

// Colours as DOSBox shows them: the DAC's 6 bits a component (AAh as A8h).
bool nearColour(Rgb a, Rgb b) {
    auto close = [](int p, int q) { return p - q < 8 && q - p < 8; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// GLYMORA.COM in DOSBox's own window under a private X server, the X
// pointer moved and clicked with xdotool as a user's mouse: DOSBox's mouse
// driver takes it, the editor picks a glyph with a double click, paints a
// row of cells with one quick drag and clears some with the right button;
// the font then saved by keys is byte for byte the host's for the same
// mouse script.
TEST(DosMouseWindow, TheXPointerThroughDosBoxsDriverPaintsAGlyph) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
    XServer x;
    ASSERT_TRUE(x.start());
    TempDir dir;
    for (const char* program : {"GLYMORA.COM", "ROMDUMP.COM"})
        std::filesystem::copy_file(dosBuildDir() / program, dir / program);
    Child dosbox;
    const std::string window =
        startDosBoxWindow(x, dir, "vgaonly", "ROMDUMP ROMFONTS.BIN\nGLYMORA\n", &dosbox);
    ASSERT_FALSE(window.empty()) << "no DOSBox window";
    auto xdotool = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        EXPECT_EQ(runXClient(x.display(), args).status, 0) << args[1];
        usleep(150 * 1000);  // time for DOSBox to take each event in
    };
    auto move = [&](int px, int py) {
        xdotool({"mousemove", "--window", window, std::to_string(px), std::to_string(py)});
    };
    // Waits until the window shows `colour` somewhere in the legend's first
    // row (green in the browser, cyan in the glyph editor).
    auto waitForLegend = [&](Rgb colour, const char* what) {
        for (int tries = 0; tries < 100; ++tries) {
            RgbImage shot;
            if (screenshot(x.display(), window, &shot) && shot.width == 640 && shot.height == 350)
                for (int py = 280; py < 294; ++py)
                    for (int px = 16; px < 200; ++px)
                        if (nearColour(shot.at(px, py), colour)) return true;
            usleep(200 * 1000);
        }
        RgbImage shot;
        const auto png = std::filesystem::path(GLYM_BUILD_DIR) / "dosbox-mouse-window.png";
        if (screenshot(x.display(), window, &shot)) writePng(shot, png);
        ADD_FAILURE() << "the window never showed " << what << " (see " << png << ")";
        return false;
    };
    if (!waitForLegend({0x00, 0xAA, 0x00}, "the browser")) return;
    move(126, 34);
    xdotool({"click", "1"});
    xdotool({"click", "1"});
    if (!waitForLegend({0x00, 0xAA, 0xAA}, "the glyph editor")) return;
    move(18, 30);
    xdotool({"mousedown", "1"});
    move(50, 30);  // four cells in one move
    xdotool({"mouseup", "1"});
    move(42, 30);
    xdotool({"mousedown", "3"});
    move(26, 30);
    xdotool({"mouseup", "3"});
    for (const char* key : {"Escape", "F6", "A", "Return", "Escape", "y"}) xdotool({"key", key});
    const std::optional<int> status = dosbox.wait(60 * 1000);
    ASSERT_TRUE(status.has_value()) << "DOSBox did not end";

    const auto host = dir / "host";
    std::filesystem::create_directories(host);
    writeFile(host / "keys.txt",
              "Click(126,34) Click(126,34) Drag(18,30,50,30) RightDrag(42,30,26,30) Esc F6 \"A\" "
              "Enter Esc y");
    const ProgramRun hostRun = runProgram(programPath("glymora"), {},
                                          {{"GLYM_VIDEO", "headless"},
                                           {"GLYM_KEYS", (host / "keys.txt").string()},
                                           {"GLYM_ROM_FONTS", (dir / "ROMFONTS.BIN").string()}},
                                          host);
    ASSERT_EQ(hostRun.exitStatus, 0) << hostRun.err;
    const std::string saved = readFile(dir / "A");
    ASSERT_FALSE(saved.empty()) << "GLYMORA.COM saved no A";
    const std::string expected = readFile(host / "A");
    std::string differences;
    for (size_t i = 0; i < std::min(saved.size(), expected.size()); ++i)
        if (saved[i] != expected[i] && differences.size() < 200)
            differences += " at " + std::to_string(i) + ": DOS " +
                           std::to_string(static_cast<uint8_t>(saved[i])) + ", host " +
                           std::to_string(static_cast<uint8_t>(expected[i]));
    EXPECT_TRUE(saved == expected) << "the font saved on DOS differs (" << saved.size() << " and "
                                   << expected.size() << " bytes)" << differences;
}

// The preview's bright-background pair on DOSBox's EGA, whose BIOS has no
// AX=1003h: the mode control register written directly gives a bright
// white background (not light grey) under black text that stays, shot after
// shot over more than one blink period, rather than blinking.
TEST(DosEgaWindow, TheBrightBackgroundPairIsBrightAndStill) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    if (std::string why = missingWindowTools(); !why.empty()) GTEST_SKIP() << why;
    XServer x;
    ASSERT_TRUE(x.start());
    TempDir dir;
    std::filesystem::copy_file(dosBuildDir() / "GLYMORA.COM", dir / "GLYMORA.COM");
    Child dosbox;
    const std::string window = startDosBoxWindow(x, dir, "ega", "GLYMORA\n", &dosbox);
    ASSERT_FALSE(window.empty()) << "no DOSBox window";
    auto key = [&](const char* name) {
        EXPECT_EQ(runXClient(x.display(), {"xdotool", "key", name}).status, 0) << name;
        usleep(300 * 1000);
    };
    const auto png = std::filesystem::path(GLYM_BUILD_DIR) / "dosbox-ega-window.png";
    // Cell (1, 0) is blank; the first row holds the font's name.
    auto shoot = [&](RgbImage* shot) {
        for (int tries = 0; tries < 50; ++tries) {
            if (screenshot(x.display(), window, shot) && shot->width == 640 &&
                shot->height == 350 && nearColour(shot->at(4, 21), {0xFF, 0xFF, 0xFF}))
                return true;
            usleep(200 * 1000);
        }
        writePng(*shot, png);
        return false;
    };
    // The working screen's legend (green) after the title, then the keys.
    bool working = false;
    for (int tries = 0; tries < 100 && !working; ++tries) {
        RgbImage shot;
        if (screenshot(x.display(), window, &shot) && shot.width == 640 && shot.height == 350)
            for (int px = 16; px < 60 && !working; ++px)
                working = nearColour(shot.at(px, 287), {0x00, 0xAA, 0x00});
        if (!working) usleep(200 * 1000);
    }
    ASSERT_TRUE(working) << "no working screen";
    EXPECT_EQ(runXClient(x.display(), {"xdotool", "windowfocus", "--sync", window}).status, 0);
    for (const char* name : {"F10", "F8", "F8", "F8", "F8"}) key(name);
    int firstInk = -1;
    for (int shotNumber = 0; shotNumber < 8; ++shotNumber) {
        RgbImage shot;
        ASSERT_TRUE(shoot(&shot)) << "no bright white background (see " << png << ")";
        int ink = 0;
        for (int py = 0; py < 14; ++py)
            for (int px = 0; px < 640; ++px) ink += nearColour(shot.at(px, py), {0, 0, 0});
        if (firstInk < 0) firstInk = ink;
        EXPECT_GT(ink, 0);
        EXPECT_EQ(ink, firstInk) << "the text blinks (shot " << shotNumber << ")";
        usleep(150 * 1000);
    }
    for (const char* name : {"Escape", "Escape", "y"}) key(name);
    EXPECT_TRUE(dosbox.wait(60 * 1000).has_value()) << "DOSBox did not end";
}

// make dos-run gives DOSBox its settings file, which DOSBox reads with the
// screen stretched to 4:3 (mode 10h's 640 x 350 shown as the monitor did)
// and the pointer passed on without the window taking the mouse first.
TEST(DosRun, DosBoxTakesTheRunSettings) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    const std::filesystem::path source = GLYM_SOURCE_DIR;
    EXPECT_NE(readFile(source / "Makefile").find("dosbox -conf scripts/dosbox-run.conf"),
              std::string::npos);
    TempDir dir;
    const ProgramRun run = runProgram(
        findOnPath("dosbox"),
        {"-conf", (source / "scripts/dosbox-run.conf").string(), "-c",
         "mount c \"" + dir.path().string() + "\"", "-c", "c:", "-c",
         "config -get render aspect > ASPECT.TXT", "-c", "config -get sdl autolock > LOCK.TXT",
         "-c", "exit", "-exit"},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", dir.path().string()}},
        dir.path(), 60);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(dir / "ASPECT.TXT").substr(0, 4), "true");
    EXPECT_EQ(readFile(dir / "LOCK.TXT").substr(0, 5), "false");
}

// The editor turns DOS's Ctrl-Break checking off for its run and gives it
// back as it found it, whichever way it ends (the exit question, or keys
// used up).
TEST(DosBreak, TheEditorGivesBackCtrlBreakChecking) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    for (const char* program : {"GLYMORA.COM", "BRKSTATE.COM"})
        std::filesystem::copy_file(dosBuildDir() / program, dir / program);
    const std::vector<uint8_t> exit = keys("Esc y"), used = keys("Right");
    writeFile(dir / "EXIT.BIN", std::string(exit.begin(), exit.end()));
    writeFile(dir / "USED.BIN", std::string(used.begin(), used.end()));
    writeFile(dir / "dosbox.conf",
              "[sdl]\noutput=surface\n[dosbox]\nmachine=vgaonly\nmemsize=4\n[cpu]\ncore=dynamic\n"
              "cycles=fixed 200000\n[autoexec]\nmount c \"" +
                  dir.path().string() +
                  "\"\nc:\nBRKSTATE ON\nSET GLYM_KEYS=EXIT.BIN\nGLYMORA\nBRKSTATE > ONE.TXT\n"
                  "SET GLYM_KEYS=USED.BIN\nGLYMORA\nBRKSTATE > TWO.TXT\nBRKSTATE OFF\n"
                  "SET GLYM_KEYS=EXIT.BIN\nGLYMORA\nBRKSTATE > THREE.TXT\nexit\n");
    const ProgramRun run = runProgram(
        findOnPath("dosbox"), {"-conf", (dir / "dosbox.conf").string(), "-exit"},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", dir.path().string()}},
        dir.path(), 120);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(readFile(dir / "ONE.TXT").find("BREAK is on"), std::string::npos)
        << readFile(dir / "ONE.TXT");
    EXPECT_NE(readFile(dir / "TWO.TXT").find("BREAK is on"), std::string::npos)
        << readFile(dir / "TWO.TXT");
    EXPECT_NE(readFile(dir / "THREE.TXT").find("BREAK is off"), std::string::npos)
        << readFile(dir / "THREE.TXT");
}

// F6 onto a drive with no room left: the writes go nowhere, the new file
// comes out short, and the old file must stay as it was, with nothing left
// beside it. The drive is a small memory file system of its own, mounted in
// a mount namespace of this test only (which needs root).
TEST(DosSave, AFullDriveKeepsTheOldFile) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    if (geteuid() != 0 || findOnPath("unshare").empty())
        GTEST_SKIP() << "not root, or no unshare: no small drive to fill";
    TempDir dir;
    std::filesystem::copy_file(dosBuildDir() / "GLYMORA.COM", dir / "GLYMORA.COM");
    const std::vector<uint8_t> codes = keys("F6 \"FONT.FNT\" Enter y x Esc y");
    writeFile(dir / "KEYS.BIN", std::string(codes.begin(), codes.end()));
    std::filesystem::create_directories(dir / "full");
    std::filesystem::create_directories(dir / "after");
    // The drive holds 8 KB: the old font and a file that takes the rest.
    writeFile(
        dir / "dosbox.conf",
        "[sdl]\noutput=surface\n[dosbox]\nmachine=vgaonly\nmemsize=4\n[cpu]\ncore=dynamic\n"
        "cycles=fixed 200000\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
        "[autoexec]\nmount c \"" +
            dir.path().string() + "\"\nmount d \"" + (dir / "full").string() +
            "\"\nd:\nSET GLYM_KEYS=C:\\KEYS.BIN\nC:\\GLYMORA\nCOPY D:\\*.* C:\\AFTER\nexit\n");
    const std::string script =
        "set -e\nmount -t tmpfs -o size=8k glymfull full 2>/dev/null || exit 77\n"
        "printf old > full/FONT.FNT\n"
        "head -c 4096 /dev/zero > full/FILLER.BIN\n"
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=\"$PWD\" dosbox -conf dosbox.conf -exit "
        ">/dev/null 2>&1\n";
    const ProgramRun run =
        runProgram(findOnPath("unshare"), {"-m", "sh", "-c", script}, {}, dir.path(), 240);
    if (run.exitStatus == 77 || run.err.find("unshare failed") != std::string::npos)
        GTEST_SKIP() << "no private mount here: " << run.err;
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readFile(dir / "after" / "FONT.FNT"), "old");
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "after"))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"FILLER.BIN", "FONT.FNT"}));
}

// The loader: the character generator holds the file's rows for all 256
// codes, the text rows follow the height, the two lines stand at the top;
// and its two errors.
TEST(DosLoader, InstallsFontsAndReportsErrors) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const int heights[] = {8, 14, 16, 32};
    std::vector<DosCase> cases;
    // On the screen (standard output not redirected), the two lines stand at
    // the top in the new font.
    for (int h : heights)
        cases.push_back({"H" + std::to_string(h),
                         "GLYMLOAD",
                         "F.FNT",
                         {},
                         false,
                         {{"F.FNT", fontFile(h)}},
                         false,
                         ""});
    cases.push_back({"USAGE", "GLYMLOAD", "", {}, false, {}, true, ""});
    cases.push_back({"MISSING", "GLYMLOAD", "NONE.FNT", {}, false, {}, true, ""});
    const std::vector<DosResult> results = runInDosBox(dir.path(), "vgaonly", cases);
    const std::string banner = "GLYMLOAD Version 3.0  Copyright 2026 Glymora Makers\n";
    for (size_t i = 0; i < std::size(heights); ++i) {
        const int h = heights[i];
        SCOPED_TRACE(h);
        EXPECT_EQ(results[i].exitStatus, 0);
        DosScreen screen;
        ASSERT_TRUE(readDosScreen(results[i].folder / "SCREEN.SCR", &screen));
        EXPECT_EQ(screen.mode, 3);
        EXPECT_EQ(screen.charHeight, h);
        EXPECT_EQ(screen.rows, 400 / h);
        const std::string file = fontFile(h);
        int wrong = 0;
        for (int c = 0; c < 256; ++c)
            for (int r = 0; r < h; ++r)
                wrong += screen.font[c * 32 + r] != static_cast<uint8_t>(file[49 + c * h + r]);
        EXPECT_EQ(wrong, 0) << "glyph rows that differ from the file";
        ASSERT_GE(screen.cells.size(), 160u);
        const std::string success =
            "Your new font is now in effect until a screen MODE command is issued";
        for (size_t k = 0; k + 1 < banner.size(); ++k)
            ASSERT_EQ(screen.cells[2 * k], static_cast<uint8_t>(banner[k])) << k;
        for (size_t k = 0; k < success.size(); ++k)
            ASSERT_EQ(screen.cells[160 + 2 * k], static_cast<uint8_t>(success[k])) << k;
        // The host's glymload leaves the very same text screen, pixel for
        // pixel (a VGA's 720 x 400).
        expectLoaderScreenAsHost(dir.path(), "host-" + std::to_string(h), "F.FNT", file, screen);
    }
    EXPECT_EQ(results[4].exitStatus, 1);
    EXPECT_EQ(results[4].out, banner + "Error: Usage is GLYMLOAD <file>\n");
    EXPECT_EQ(results[5].exitStatus, 1);
    EXPECT_EQ(results[5].out, banner + "Error: Unable to read NONE.FNT");
    // Redirected, the lines go to the file with DOS line ends.
    EXPECT_EQ(readFile(results[4].folder / "OUT.TXT"),
              "GLYMLOAD Version 3.0  Copyright 2026 Glymora Makers\r\n"
              "Error: Usage is GLYMLOAD <file>\r\n");
}

// Console fonts as PSF1 and PSF2 (with their tables): the first 256 glyphs
// go into block 0, a 512-glyph font's second 256 into block 1 with the
// character map select that shows them by the intensity bit, and the screen
// is the host's glymload's, pixel for pixel.
TEST(DosLoader, ReadsConsoleFontsIntoBothCharacterSets) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    auto unpacked = [](const char* name) {
        const std::string packed = readFile(std::string("/usr/share/consolefonts/") + name);
        std::vector<uint8_t> plain;
        EXPECT_EQ(fontformats::gunzip(
                      {reinterpret_cast<const uint8_t*>(packed.data()), packed.size()}, plain),
                  "");
        return plain;
    };
    const std::vector<uint8_t> wide = unpacked("LatArCyrHeb-16.psf.gz");  // PSF1, 512 glyphs
    const fontformats::ReadResult read = fontformats::readFont(fontformats::Format::psf, wide, {});
    ASSERT_EQ(read.error, "");
    std::vector<uint8_t> wide2;
    ASSERT_EQ(fontformats::writePsf(read.font, false, wide2), "");
    const std::vector<uint8_t> small = unpacked("lat9w-08.psf.gz");  // PSF1, 256 glyphs of 8 rows
    struct Font {
        const char* folder;
        std::vector<uint8_t> bytes;
        int height;
        int glyphs;
        size_t headerBytes;
    } fonts[] = {
        {"PSF1", wide, 16, 512, 4},
        {"PSF2", wide2, 16, 512, 32},
        {"SMALL", small, 8, 256, 4},
    };
    std::vector<DosCase> cases;
    for (const Font& f : fonts)
        cases.push_back({f.folder,
                         "GLYMLOAD",
                         "F.PSF",
                         {},
                         false,
                         {{"F.PSF", std::string(f.bytes.begin(), f.bytes.end())}},
                         false});
    const std::vector<DosResult> results = runInDosBox(dir.path(), "vgaonly", cases);
    for (size_t i = 0; i < std::size(fonts); ++i) {
        const Font& f = fonts[i];
        SCOPED_TRACE(f.folder);
        DosScreen screen;
        ASSERT_TRUE(readDosScreen(results[i].folder / "SCREEN.SCR", &screen));
        std::string text;  // what the loader said
        for (size_t k = 0; k < screen.cells.size() && k < 320; k += 2)
            text += static_cast<char>(screen.cells[k]);
        EXPECT_EQ(results[i].exitStatus, 0) << text;
        EXPECT_EQ(screen.mode, 3);
        EXPECT_EQ(screen.charHeight, f.height);
        int wrong = 0;
        for (int c = 0; c < f.glyphs; ++c)
            for (int r = 0; r < f.height; ++r) {
                const uint8_t shown =
                    c < 256 ? screen.font[c * 32 + r] : screen.secondFont[(c - 256) * 32 + r];
                wrong += shown != f.bytes[f.headerBytes + static_cast<size_t>(c * f.height + r)];
            }
        EXPECT_EQ(wrong, 0) << "glyph rows that differ from the file";
        EXPECT_EQ(screen.characterMaps, f.glyphs > 256 ? 0x04 : 0x00);
        expectLoaderScreenAsHost(dir.path(), std::string("host-") + f.folder, "F.PSF",
                                 std::string(f.bytes.begin(), f.bytes.end()), screen);
    }
}

}  // namespace

// The short usage text as the program's source spells it (the literal
// pieces of programShortHelp in `folder`/help_text.cpp, beside the --help
// text), with its escapes read.
std::string shortHelpInSource(const std::string& folder) {
    const std::string source =
        readFile(std::filesystem::path(GLYM_SOURCE_DIR) / folder / "help_text.cpp");
    size_t at = source.find("programShortHelp[] =");
    const size_t end = source.find("\";", at) + 1;
    std::string text;
    while ((at = source.find('"', at)) < end) {
        for (++at; source[at] != '"'; ++at) {
            char c = source[at];
            if (c == '\\') c = source[++at] == 'n' ? '\n' : source[at];
            text += c;
        }
        ++at;
    }
    return text;
}

// The undo history lies in memory from DOS beyond the program's segment:
// with too little of it (LOADFIX holding most of the 640 KB) the editor says
// so and ends with status 1; with the memory back it runs.
TEST(DosMemory, TooLittleForTheHistoryEndsWithAMessage) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    std::vector<DosCase> cases = {
        {"SHORT", "GLYMORA", "", keys("Esc y"), true, {}, true, "LOADFIX -520"},
        {"ENOUGH", "GLYMORA", "", keys("Esc y"), true, {}, true, "LOADFIX -f"},
    };
    const std::vector<DosResult> results = runInDosBox(dir.path(), "vgaonly", cases);
    EXPECT_EQ(results[0].exitStatus, 1);
    EXPECT_NE(results[0].out.find("Glymora does not have enough memory to run"), std::string::npos)
        << results[0].out;
    EXPECT_EQ(results[1].exitStatus, 0) << results[1].out;
}

// Ctrl+O in the preview: the DOS program reads no files of the user's own;
// it says so on the first row of the standard page, the rest of the page as
// it was.
TEST(DosShownFile, CtrlOSaysOnTheFirstRowThatLinuxShowsOwnFiles) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const std::vector<DosCase> cases = {
        {"CTRLO", "GLYMORA", "", keys("F10 Ctrl+O"), true, {{"A.ANS", "x"}}},
        {"PLAIN", "GLYMORA", "", keys("F10"), true, {}},
    };
    const std::vector<DosResult> results = runInDosBox(dir.path(), "vgaonly", cases);
    DosScreen asked, plain;
    ASSERT_TRUE(readDosScreen(results[0].folder / "SCREEN.SCR", &asked));
    ASSERT_TRUE(readDosScreen(results[1].folder / "SCREEN.SCR", &plain));
    ASSERT_EQ(asked.mode, 3);
    ASSERT_EQ(asked.cells.size(), plain.cells.size());
    std::string first;
    for (int k = 0; k < asked.columns; ++k) first += static_cast<char>(asked.cells[2 * k]);
    const std::string message = "Ctrl+O: own files are shown on Linux only";
    EXPECT_EQ(first, message + std::string(asked.columns - message.size(), ' '));
    const size_t row = 2 * static_cast<size_t>(asked.columns);
    EXPECT_TRUE(
        std::equal(asked.cells.begin() + row, asked.cells.end(), plain.cells.begin() + row));
}

// /?, -? and /h (either case) print the program's short usage, whole, and
// end with status 0, as DOS programs do; anything else is an argument as
// before.
// GLYMPSF.COM is the editor's; run by hand it says so, and a block named by
// hand that its caller does not hold (here COMMAND.COM's, or display
// memory) is refused before anything is read or written there.
TEST(DosCompanion, RunByHandItSaysWhatItIsAndTakesNoOtherMemory) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const std::vector<DosResult> results =
        runInDosBox(dir.path(), "vgaonly",
                    {{"ALONE", "GLYMPSF", "", {}, false, {}},
                     {"HELP", "GLYMPSF", "/?", {}, false, {}},
                     {"WRITE", "GLYMPSF", "W B800", {}, false, {}},
                     {"READ", "GLYMPSF", "R 1000 A.PSF", {}, false, {{"A.PSF", "x"}}}});
    EXPECT_EQ(results[0].exitStatus, 1);
    EXPECT_NE(results[0].out.find("GLYMPSF is run by GLYMORA"), std::string::npos)
        << results[0].out;
    EXPECT_EQ(results[1].exitStatus, 0);
    EXPECT_NE(results[1].out.find("keep it in GLYMORA's folder"), std::string::npos)
        << results[1].out;
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(results[i].exitStatus, 1) << i;
        EXPECT_EQ(results[i].out, "") << i;
    }
}

TEST(DosHelp, SlashQuestionPrintsTheUsage) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    std::vector<DosCase> cases;
    const char* asks[] = {"/?", "-?", "/h", "/H"};
    for (const char* program : {"GLYMORA", "GLYMLOAD"})
        for (int i = 0; i < 4; ++i)
            cases.push_back({std::string(program).substr(5) + std::to_string(i),
                             program,
                             asks[i],
                             {},
                             false,
                             {}});
    cases.push_back({"LOADH", "GLYMLOAD", "/HELP", {}, false, {}});
    const std::vector<DosResult> results = runInDosBox(dir.path(), "vgaonly", cases);
    const std::string editorHelp = shortHelpInSource("editor");
    const std::string loaderHelp = shortHelpInSource("loader");
    ASSERT_EQ(editorHelp.rfind("GLYMORA edits", 0), 0u) << editorHelp;
    ASSERT_EQ(loaderHelp.rfind("GLYMLOAD installs", 0), 0u) << loaderHelp;
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(cases[i].program + " " + cases[i].arguments);
        EXPECT_EQ(results[i].exitStatus, 0);
        EXPECT_EQ(results[i].out, i < 4 ? editorHelp : loaderHelp);
    }
    // A longer word is a file name to the loader, as it always was.
    EXPECT_EQ(results[8].exitStatus, 1);
    EXPECT_NE(results[8].out.find("Error: Unable to read /HELP"), std::string::npos)
        << results[8].out;
}

// GLYMLOAD /R: the font stays through other programs' mode sets (modes 3
// and 1, and 10h and back) and ROM font loads; a second /R replaces it; /U
// removes it, unless another program has hooked INT 10h after it.
TEST(DosResidentLoader, KeepsTheFontReplacesItAndIsRemoved) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    for (const char* machine : {"vgaonly", "ega"}) {
        SCOPED_TRACE(machine);
        TempDir dir;
        const std::string f = fontFile(16), g = fontFile(14);
        // A font of 14 rows made different from fontFile(14).
        std::string h = fontFile(8);
        for (size_t i = 49; i < h.size(); ++i) h[i] = static_cast<char>(h[i] ^ 0x5A);
        const std::map<std::string, std::string> fonts = {{"F.FNT", f}, {"G.FNT", g}, {"H.FNT", h}};
        auto run = [&](const char* folder, const char* program, const char* arguments) {
            return DosCase{folder, program, arguments, {}, false, fonts};
        };
        const std::vector<DosResult> r = runInDosBox(
            dir.path(), machine,
            {run("R1", "GLYMLOAD", "/R F.FNT"), run("M3", "MODESET", "3"),
             run("M1", "MODESET", "1"), run("M10", "MODESET", "10"), run("M3B", "MODESET", "3"),
             run("ROM", "MODESET", "3 F"), run("R2", "GLYMLOAD", "/r G.FNT"),
             run("M3C", "MODESET", "3"), run("U1", "GLYMLOAD", "/U"), run("M3D", "MODESET", "3"),
             run("U2", "GLYMLOAD", "/U"), run("R3", "GLYMLOAD", "/R H.FNT"),
             run("HOOK", "HOOK10", ""), run("U3", "GLYMLOAD", "/U"), run("M3E", "MODESET", "3"),
             run("R4", "GLYMLOAD", "/R F.FNT"), run("R5", "GLYMLOAD", "/R")});
        auto glyphsOf = [](const DosResult& result, DosScreen* screen) {
            return readDosScreen(result.folder / "SCREEN.SCR", screen);
        };
        auto holds = [](const DosScreen& screen, const std::string& file, int height) {
            for (int c = 0; c < 256; ++c)
                for (int row = 0; row < height; ++row)
                    if (screen.font[c * 32 + row] !=
                        static_cast<uint8_t>(file[49 + c * height + row]))
                        return false;
            return true;
        };
        EXPECT_EQ(r[0].exitStatus, 0);
        EXPECT_NE(r[0].out.find("GLYMLOAD stays resident in "), std::string::npos) << r[0].out;
        for (size_t i : {1, 2, 4, 5}) {
            SCOPED_TRACE(r[i].folder.filename().string());
            DosScreen screen;
            ASSERT_TRUE(glyphsOf(r[i], &screen));
            EXPECT_EQ(screen.charHeight, 16);
            EXPECT_TRUE(holds(screen, f, 16)) << "the resident font is not in the generator";
        }
        EXPECT_EQ(r[6].exitStatus, 0);
        EXPECT_NE(r[6].out.find("The resident GLYMLOAD keeps this font now"), std::string::npos)
            << r[6].out;
        DosScreen replaced;
        ASSERT_TRUE(glyphsOf(r[7], &replaced));
        EXPECT_EQ(replaced.charHeight, 14);
        EXPECT_TRUE(holds(replaced, g, 14));
        EXPECT_EQ(r[8].exitStatus, 0);
        EXPECT_NE(r[8].out.find("GLYMLOAD is no longer resident"), std::string::npos) << r[8].out;
        DosScreen removed, removedAtOnce;
        ASSERT_TRUE(glyphsOf(r[9], &removed));
        EXPECT_FALSE(holds(removed, g, 14)) << "the font stayed after /U";
        // /U itself puts the ROM font back, the one a mode set loads.
        ASSERT_TRUE(glyphsOf(r[8], &removedAtOnce));
        EXPECT_EQ(removedAtOnce.charHeight, removed.charHeight);
        for (int c = 0; c < 256; ++c)
            for (int row = 0; row < removed.charHeight; ++row)
                ASSERT_EQ(removedAtOnce.font[c * 32 + row], removed.font[c * 32 + row])
                    << "glyph " << c << " row " << row << ": not the ROM font right after /U";
        EXPECT_EQ(r[10].exitStatus, 1);
        EXPECT_NE(r[10].out.find("GLYMLOAD is not resident"), std::string::npos) << r[10].out;
        EXPECT_EQ(r[13].exitStatus, 1);
        EXPECT_NE(r[13].out.find("another program has hooked INT 10h"), std::string::npos)
            << r[13].out;
        DosScreen stays;
        ASSERT_TRUE(glyphsOf(r[14], &stays));
        EXPECT_TRUE(holds(stays, h, 8)) << "the font went with the refused /U";
        // A taller font than the resident copy holds is refused before it is
        // loaded: the screen keeps the resident font, nothing says "in effect".
        EXPECT_EQ(r[15].exitStatus, 1);
        EXPECT_EQ(r[15].out,
                  "GLYMLOAD Version 3.0  Copyright 2026 Glymora Makers\n"
                  "Error: the resident GLYMLOAD keeps shorter glyphs; remove it (GLYMLOAD /U) "
                  "and load this font again\n");
        DosScreen refused;
        ASSERT_TRUE(glyphsOf(r[15], &refused));
        EXPECT_EQ(refused.charHeight, 8);
        EXPECT_TRUE(holds(refused, h, 8)) << "the refused font reached the screen";
        // /R alone names no file.
        EXPECT_EQ(r[16].exitStatus, 1);
        EXPECT_EQ(r[16].out,
                  "GLYMLOAD Version 3.0  Copyright 2026 Glymora Makers\n"
                  "Error: Usage is GLYMLOAD <file>\n");
    }
}

// glymconv FONT.FNT MYFONT.COM: a DOS program that loads the same glyphs as
// GLYMLOAD.COM does with the font file; the font program glymconv carries is
// the very one the DOS build makes.
TEST(DosFontProgram, LoadsWhatGlymloadLoadsAndIsShippedAsBuilt) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(readFile(std::string(GLYM_SOURCE_DIR) + "/converter/FONTPROG.COM"),
              readFile(dosBuildDir() / "FONTPROG.COM"))
        << "converter/FONTPROG.COM is not what the DOS build makes: copy it from there";
    TempDir dir;
    const std::vector<int> heights = {8, 14, 16, 32};
    std::vector<DosCase> cases;
    for (int h : heights) {
        const auto font = dir.path() / ("font" + std::to_string(h) + ".fnt");
        writeFile(font, fontFile(h));
        const auto program = dir.path() / ("FONT" + std::to_string(h) + ".COM");
        const ProgramRun made =
            runProgram(programPath("glymconv"), {font.string(), program.string()}, {}, dir.path());
        ASSERT_EQ(made.exitStatus, 0) << made.err;
        cases.push_back({"P" + std::to_string(h),
                         "GLYMLOAD",
                         "F.FNT",
                         {},
                         false,
                         {{"F.FNT", fontFile(h)}},
                         false});
        cases.push_back({"C" + std::to_string(h),
                         "C" + std::to_string(h) + "\\MYFONT",
                         "",
                         {},
                         false,
                         {{"MYFONT.COM", readFile(program)}},
                         false});
    }
    cases.push_back({"HELP",
                     "HELP\\MYFONT",
                     "/?",
                     {},
                     false,
                     {{"MYFONT.COM", readFile(dir.path() / "FONT8.COM")}}});
    // With /R the program's font stays through another program's mode set;
    // GLYMLOAD /U removes it, as the two share the resident loader.
    cases.push_back({"RES",
                     "RES\\MYFONT",
                     "/R",
                     {},
                     false,
                     {{"MYFONT.COM", readFile(dir.path() / "FONT8.COM")}}});
    // With the 8-row font resident: a 16-row program's /R, and arguments that
    // are no usage, load nothing and end with status 1.
    for (const auto& [folder, arguments] : {std::pair{"TALL", "/R"}, std::pair{"TWICE", "/R /R"},
                                            std::pair{"XYZ", "X Y Z"}, std::pair{"WORD", "X"}})
        cases.push_back({folder,
                         std::string(folder) + "\\MYFONT",
                         arguments,
                         {},
                         false,
                         {{"MYFONT.COM", readFile(dir.path() / "FONT16.COM")}}});
    cases.push_back({"MODE", "MODESET", "3", {}, false, {}});
    cases.push_back({"UNLOAD", "GLYMLOAD", "/U", {}, false, {}});
    const std::vector<DosResult> results = runInDosBox(dir.path() / "drive", "vgaonly", cases);
    for (size_t i = 0; i < heights.size(); ++i) {
        SCOPED_TRACE(heights[i]);
        const DosResult& loader = results[2 * i];
        const DosResult& program = results[2 * i + 1];
        EXPECT_EQ(loader.exitStatus, 0);
        EXPECT_EQ(program.exitStatus, 0);
        DosScreen a, b;
        ASSERT_TRUE(readDosScreen(loader.folder / "SCREEN.SCR", &a));
        ASSERT_TRUE(readDosScreen(program.folder / "SCREEN.SCR", &b));
        EXPECT_EQ(b.mode, 3);
        EXPECT_EQ(b.charHeight, heights[i]);
        EXPECT_EQ(b.rows, a.rows);
        EXPECT_TRUE(a.font == b.font) << "the character generators differ";
    }
    const DosResult& help = results[2 * heights.size()];
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("Installs the font it holds"), std::string::npos) << help.out;
    const DosResult& resident = results[2 * heights.size() + 1];
    EXPECT_EQ(resident.exitStatus, 0);
    EXPECT_NE(resident.out.find("It stays resident in "), std::string::npos) << resident.out;
    const std::string eight = fontFile(8);
    auto holdsEight = [&eight](const DosScreen& screen) {
        for (int c = 0; c < 256; ++c)
            if (screen.font[c * 32] != static_cast<uint8_t>(eight[49 + c * 8])) return false;
        return screen.charHeight == 8;
    };
    for (size_t i = 0; i < 4; ++i) {
        const DosResult& refused = results[2 * heights.size() + 2 + i];
        SCOPED_TRACE(refused.folder.filename().string());
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.out,
                  i == 0 ? "Error: the resident font loader keeps shorter glyphs; remove it (/U) "
                           "first\n"
                         : "Error: Usage is this program alone, or with /R or /U\n");
        DosScreen screen;
        ASSERT_TRUE(readDosScreen(refused.folder / "SCREEN.SCR", &screen));
        EXPECT_TRUE(holdsEight(screen)) << "the screen changed";
    }
    DosScreen kept;
    ASSERT_TRUE(readDosScreen(results[2 * heights.size() + 6].folder / "SCREEN.SCR", &kept));
    EXPECT_TRUE(holdsEight(kept));
    EXPECT_EQ(results.back().exitStatus, 0) << results.back().out;
}

// make dos-package: a zip in FreeDOS's layout; unpacked onto a DOSBox drive,
// both programs run from BIN.
TEST(DosPackage, UnpacksIntoFreeDosLayoutAndRunsFromBin) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const auto zip = dir.path() / "GLYMORA.ZIP";
    const ProgramRun pack = runProgram(std::string(GLYM_SOURCE_DIR) + "/scripts/dos-package.sh",
                                       {dosBuildDir().string(), zip.string()}, {}, dir.path());
    ASSERT_EQ(pack.exitStatus, 0) << pack.err;
    const auto root = dir.path() / "drive";
    std::filesystem::create_directories(root);
    const ProgramRun unpack =
        runProgram(findOnPath("cmake"), {"-E", "tar", "xf", zip.string()}, {}, root);
    ASSERT_EQ(unpack.exitStatus, 0) << unpack.err;
    // Every name 8.3 in capitals.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        const size_t dot = name.find('.');
        EXPECT_TRUE(
            name.size() <= 12 &&
            (dot == std::string::npos ? name.size() <= 8 : dot <= 8 && name.size() - dot <= 4) &&
            name.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
            << entry.path();
    }
    for (const char* file :
         {"APPINFO/GLYMORA.LSM", "BIN/GLYMORA.COM", "BIN/GLYMLOAD.COM", "BIN/GLYMPSF.COM",
          "DOC/GLYMORA/README.TXT", "DOC/GLYMORA/LICENSE.TXT", "SOURCE/GLYMORA/SOURCES.ZIP"})
        EXPECT_TRUE(std::filesystem::is_regular_file(root / file)) << file;
    EXPECT_EQ(readFile(root / "BIN/GLYMORA.COM"), readFile(dosBuildDir() / "GLYMORA.COM"));
    const std::string lsm = readFile(root / "APPINFO/GLYMORA.LSM");
    EXPECT_EQ(lsm.rfind("Begin3\r\nTitle:          Glymora\r\nVersion:        ", 0), 0u) << lsm;
    EXPECT_NE(lsm.find("Copying-policy: GPL-2.0-or-later\r\nEnd\r\n"), std::string::npos);
    for (const char* field : {"\r\nSummary:        Character set editor and loader for EGA/VGA",
                              "\r\nPrimary-site:   https://"})
        EXPECT_NE(lsm.find(field), std::string::npos) << field << " in\n" << lsm;
    // The DOS readme: plain text in CR LF lines that fit the DOS screen,
    // about the DOS programs (their keys, the mouse, GLYMLOAD /R and /U,
    // font programs, the limits) and none of the Linux build's ways.
    const std::string readme = readFile(root / "DOC/GLYMORA/README.TXT");
    size_t lineStart = 0;
    for (size_t i = 0; i < readme.size(); ++i) {
        const auto byte = static_cast<unsigned char>(readme[i]);
        ASSERT_TRUE(byte == '\r' || byte == '\n' || (byte >= 0x20 && byte < 0x7F))
            << "byte " << int(byte) << " at " << i;
        if (byte == '\n') {
            ASSERT_EQ(readme[i - 1], '\r') << "a bare LF at byte " << i;
            EXPECT_LE(i - 1 - lineStart, 79u) << "a line too long for the screen at byte " << i;
            lineStart = i + 1;
        }
    }
    for (const char* text :
         {"GLYMLOAD /R MYFONT.FNT", "GLYMLOAD /U", "MYFONT /R", "Ctrl+Z", "F10", "The mouse",
          "Limits", "ERROR: Not enough memory", "GLYMPSF.COM", "PSF"})
        EXPECT_NE(readme.find(text), std::string::npos) << text;
    for (const char* text : {"GLYM_VIDEO", "GLYM_KEYS", "make ", "```", "|---", "SDL", "xdotool"})
        EXPECT_EQ(readme.find(text), std::string::npos) << text;
    // The sources, zipped: every file git tracks, as it stands in the tree.
    const auto sources = dir.path() / "sources";
    std::filesystem::create_directories(sources);
    ASSERT_EQ(
        runProgram(findOnPath("cmake"),
                   {"-E", "tar", "xf", (root / "SOURCE/GLYMORA/SOURCES.ZIP").string()}, {}, sources)
            .exitStatus,
        0);
    for (const char* file :
         {"CMakeLists.txt", "README.md", "editor/preview.cpp", "platform/dos/start.cpp",
          "scripts/dos-package.sh", "packaging/dos/README.TXT"})
        EXPECT_EQ(readFile(sources / file), readFile(std::string(GLYM_SOURCE_DIR) + "/" + file))
            << file;
    // The editor finds GLYMPSF.COM beside itself from another folder: a
    // console font read and written back is the same file.
    const std::string psf = consoleFont("LatArCyrHeb-16.psf.gz", false);
    const std::vector<DosResult> results =
        runInDosBox(root, "vgaonly",
                    {{"RUN1", "BIN\\GLYMORA", "/?", {}, false, {}},
                     {"RUN2", "BIN\\GLYMLOAD", "/?", {}, false, {}},
                     {"RUN3",
                      "BIN\\GLYMORA",
                      "",
                      keys("F4 \"A.PSF\" Enter F6 \"B.PSF\" Enter Esc y"),
                      true,
                      {{"A.PSF", psf}}}});
    EXPECT_EQ(results[2].exitStatus, 0);
    EXPECT_EQ(readFile(root / "RUN3" / "B.PSF"), psf);
    EXPECT_EQ(results[0].exitStatus, 0);
    EXPECT_NE(results[0].out.find("Usage: GLYMORA [FILE]\n"), std::string::npos) << results[0].out;
    EXPECT_EQ(results[1].exitStatus, 0);
    EXPECT_NE(results[1].out.find("Usage: GLYMLOAD FILE"), std::string::npos) << results[1].out;
}

// The DOS speed figures compare the editor's redraw with DOSREF.COM's, which
// must then draw the very same pixels: the working screen of each, dumped.
TEST(DosBench, ReferenceDrawsTheEditorsVeryPixels) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    const std::vector<DosResult> results =
        runInDosBox(dir.path(), "vgaonly",
                    {{"EDITOR", "PANELBEN", "/SHOW", {}, false, {}},
                     {"LIMIT", "DOSREF", "/SHOW", {}, false, {}}});
    DosScreen editor, limit;
    ASSERT_TRUE(readDosScreen(results[0].folder / "SCREEN.SCR", &editor));
    ASSERT_TRUE(readDosScreen(results[1].folder / "SCREEN.SCR", &limit));
    ASSERT_EQ(editor.mode, 0x10);
    ASSERT_EQ(limit.mode, 0x10);
    ASSERT_EQ(editor.pixels.pixels.size(), limit.pixels.pixels.size());
    for (size_t i = 0; i < editor.pixels.pixels.size(); ++i)
        ASSERT_EQ(editor.pixels.pixels[i], limit.pixels.pixels[i])
            << "pixel (" << i % 640 << "," << i / 640 << ")";
    // A screen with the panel on it, not two empty ones.
    EXPECT_EQ(editor.pixels.at(103, 4), 7);
}

// The drawing that skips the BIOS, read back through the BIOS: glyph rows in
// all colour pairs at every offset in a byte, XOR rows, pixels, and
// characters beside the BIOS's own, on both machines.
TEST(DosDrawing, MatchesWhatTheBiosReadsBack) {
    if (std::string why = dosMissing(); !why.empty()) GTEST_SKIP() << why;
    for (const char* machine : {"vgaonly", "ega"}) {
        SCOPED_TRACE(machine);
        TempDir dir;
        const std::vector<DosResult> results =
            runInDosBox(dir.path(), machine, {{"CHECK", "DRAWCHK", "", {}, false, {}}});
        EXPECT_EQ(results[0].exitStatus, 0);
        EXPECT_EQ(results[0].out, "DRAWCHK: as the BIOS reads them\n");
    }
}
