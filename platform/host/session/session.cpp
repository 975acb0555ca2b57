#include "platform/host/session/session.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/dos.h"
#include "platform/files.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/files/foreign_font.h"
#include "platform/host/files/terminal_text.h"
#include "platform/host/session/screen_dump.h"
#include "platform/host/session/services.h"
#include "platform/host/session/session_testing.h"
#include "platform/program.h"
#include "text/cp437.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto framePeriod = std::chrono::milliseconds(16);
constexpr int waitSliceMs = 250;
// A program that does not come back to the platform after SIGTERM ends anyway.
constexpr unsigned signalGraceSeconds = 2;

struct Session {
    SessionConfig config;
    DisplayRoute route = DisplayRoute::undecided;
    std::unique_ptr<Frontend> window;
    Clock::time_point lastPresent{};
    // When the program last came back from waiting for a key: a redraw is
    // shown whole when the program waits again, and in frames only once it
    // has gone on for longer than one.
    Clock::time_point workStart{};
    bool interruptIgnored = false;
    bool dumped = false;
    bool closeIsKey = false;
    std::function<void()> drawingObserver;
    std::vector<uint8_t> incoming;
    std::string title;      // as shown
    std::string titleLine;  // the program's line with its character, in UTF-8
    bool fontChanged = false;
    uint16_t fontState = 0;
    // A message about a file, shown in the line's place until the font's
    // state changes; fresh until the line is first shown with it.
    std::string titleNote;
    bool titleNoteFresh = false;
    // Whether the window's picture has the text cursor lit.
    bool cursorLit = false;
};

// The text cursor blinks every 8 frames, lit and dark in turn: 70 frames a
// second in a VGA's text modes, 60 in an EGA's.
Clock::duration cursorBlinkPeriod() {
    return std::chrono::microseconds(isEga(adapter().kind) ? 8'000'000 / 60 : 8'000'000 / 70);
}

bool cursorLitNow(Clock::time_point now) {
    return (now.time_since_epoch() / cursorBlinkPeriod()) % 2 == 0;
}

void showTitle(Session& s) {
    const std::string program = s.titleLine.substr(0, s.titleLine.find(" - "));
    std::string title = s.fontChanged ? "*" : "";
    title += s.titleNote.empty() ? s.titleLine : program + " - " + s.titleNote;
    if (s.title == title) return;
    s.title = title;
    if (s.window) s.window->setTitle(title.c_str());
}

Session& session() {
    static Session state;
    return state;
}

volatile sig_atomic_t pendingSignal = 0;

void onTerminationSignal(int sig) {
    if (pendingSignal) _exit(128 + sig);
    pendingSignal = sig;
    alarm(signalGraceSeconds);
}

void onGraceOver(int) {
    _exit(128 + (pendingSignal ? pendingSignal : SIGALRM));
}

// The signals that end the program after the screen is written. SIGINT is
// among them only until the program ignores the interrupt key.
constexpr int terminationSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr size_t terminationSignalCount = sizeof terminationSignals / sizeof *terminationSignals;
// A signal that the program was started with ignored (nohup, a shell's
// background job) stays ignored.
bool ignoredAtStart[terminationSignalCount] = {};
bool signalsTaken = false;  // the programs take them at start; unit tests may not

void noteSignalsIgnoredAtStart() {
    signalsTaken = true;
    for (size_t i = 0; i < terminationSignalCount; ++i) {
        struct sigaction current = {};
        sigaction(terminationSignals[i], nullptr, &current);
        ignoredAtStart[i] = current.sa_handler == SIG_IGN;
    }
}

void installSignalHandlers() {
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < terminationSignalCount; ++i) {
        const int sig = terminationSignals[i];
        if (ignoredAtStart[i] || (sig == SIGINT && session().interruptIgnored)) continue;
        sigaction(sig, &action, nullptr);
    }
    action.sa_handler = onGraceOver;
    sigaction(SIGALRM, &action, nullptr);
}

// At the program's end the window is left to the process exit, which closes
// the display connections and with them the window. Taking it down by hand
// races the window library's own wake-up messages, which travel over a second
// connection: one that reaches the server after the window is gone fails
// there, and the display library then ends the process with status 1.
// The window object itself stays reachable from here to the end.
Frontend* windowLeftToExit = nullptr;

void leaveWindowToProcessExit() {
    Session& s = session();
    if (s.window) windowLeftToExit = s.window.release();
}

void atProgramExit() {
    writeScreenDumpOnce();
    leaveWindowToProcessExit();
}

void takeIncomingKeys(Session& s) {
    auto& keys = adapter().keys;
    keys.insert(keys.end(), s.incoming.begin(), s.incoming.end());
    s.incoming.clear();
}

// A close of the window is the program's key while it takes it as one (the
// editor asks its exit question at the key wait that reads it); otherwise it
// ends the program at once. The dump is written at exit.
void takeClose(Session& s) {
    if (!s.closeIsKey) endProgram(0);
    adapter().keys.insert(adapter().keys.end(), {keyExtended, scanClose});
}

}  // namespace

void endWithError(const Error& error) {
    std::fprintf(stderr, "%s: %s\n", sessionConfig().programName, error.message().c_str());
    endProgram(1);
}

void cannotGoOn(const Error& error) {
    const SessionConfig& c = session().config;
    if (c.cannotGoOn) c.cannotGoOn(error);
    // An answer that returns is taken as the end all the same.
    endProgram(1);
}

void configureSession(SessionConfig config) {
    Session& s = session();
    s.config = std::move(config);
    s.route = DisplayRoute::undecided;
    displayDecided = false;
    refreshDrawTarget();
    s.window.reset();
    s.dumped = false;
    s.closeIsKey = false;
}

const SessionConfig& sessionConfig() {
    return session().config;
}

bool displayDecided = false;
bool screenChanged = true;
unsigned operationsSinceCheck = 0;

void decideDisplay() {
    Session& s = session();
    displayDecided = true;
    refreshDrawTarget();
    if (s.route != DisplayRoute::undecided) return;
    s.route = DisplayRoute::memory;
    const SessionConfig& c = s.config;
    if (c.headless) return;
    if (c.loader && c.stdoutIsConsole && c.stdoutIsConsole()) {
        s.route = DisplayRoute::virtualConsole;
        return;
    }
    if (c.openWindow) s.window = c.openWindow();
    if (s.window) {
        s.route = DisplayRoute::window;
        // The window library may have taken the signals for itself.
        if (signalsTaken) installSignalHandlers();
        applyInterruptKeySetting();
        screenChanged = true;
        s.lastPresent = s.workStart = Clock::now();
        return;
    }
    if (c.loader)
        cannotGoOn(Error{"nowhere to install the font",
                         "standard output is not a Linux console and no window can be opened", ""});
    // No display at all: the video BIOS answers as a machine without EGA or VGA.
    adapter().kind = AdapterKind::none;
}

DisplayRoute displayRoute() {
    return session().route;
}
Frontend* frontend() {
    return session().window.get();
}

void adapterCheckpoint() {
    operationsSinceCheck = 0;
    Session& s = session();
    if (s.drawingObserver) s.drawingObserver();
    serviceSignals();
    if (!s.window) return;
    const Clock::time_point now = Clock::now();
    if (now - s.workStart < framePeriod || now - s.lastPresent < framePeriod) return;
    presentScreen();
    s.lastPresent = Clock::now();
    pumpWindow(0);
}

}  // namespace host

void setCloseIsKey(bool isKey) {
    host::session().closeIsKey = isKey;
}

bool textScreenStaysInWindow() {
    return host::session().route == host::DisplayRoute::window;
}

// The line is in code page 437, as the program's texts are; the title bar's
// text is UTF-8.
void showTitleLine(const char* text, const TitleFacts& facts) {
    host::Session& s = host::session();
    std::string line;
    for (const char* c = text; *c; ++c) {
        char utf8[4];
        line.append(utf8, cp437ToUtf8(static_cast<uint8_t>(*c), utf8));
    }
    // The characters of the glyph the user is at, as the font names them.
    if (facts.font) {
        const std::string characters = host::glyphCharactersText(*facts.font, facts.glyph);
        if (!characters.empty()) line += " " + characters;
    }
    s.titleLine = line;
    s.fontChanged = facts.changed;
    // A note stands until the font changes after it was first shown (a
    // change that made the note does not clear it).
    if (facts.state != s.fontState && !s.titleNoteFresh) s.titleNote.clear();
    s.titleNoteFresh = false;
    s.fontState = facts.state;
    host::showTitle(s);
}

namespace host {

void setTitleNote(const std::string& note) {
    Session& s = session();
    s.titleNote = note;
    s.titleNoteFresh = true;
    showTitle(s);
}

void setDrawingObserver(std::function<void()> observer) {
    session().drawingObserver = std::move(observer);
}

int untilCursorBlinks(int timeoutMs) {
    if (!session().window || !textCursorShown()) return timeoutMs;
    const Clock::duration period = cursorBlinkPeriod();
    const Clock::duration left = period - Clock::now().time_since_epoch() % period;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(ms, timeoutMs));
}

void presentScreen() {
    Session& s = session();
    if (!s.window) return;
    const bool lit = cursorLitNow(Clock::now());
    if (textCursorShown() && lit != s.cursorLit) screenChanged = true;
    if (!screenChanged) return;
    s.cursorLit = lit;
    s.window->present(renderDisplayedScreen(lit));
    screenChanged = false;
    s.lastPresent = Clock::now();
}

void pumpWindow(int timeoutMs) {
    Session& s = session();
    if (!s.window) return;
    bool open = s.window->pump(s.incoming, timeoutMs);
    takeIncomingKeys(s);
    // A wait is over: what the program draws next is new work.
    if (timeoutMs != 0) s.workStart = Clock::now();
    if (!open) takeClose(s);
    serviceSignals();
}

bool waitForKeyOrClose() {
    Session& s = session();
    auto& keys = adapter().keys;
    if (!s.window) return false;
    presentScreen();
    while (keys.empty()) {
        bool open = s.window->pump(s.incoming, untilCursorBlinks(waitSliceMs));
        takeIncomingKeys(s);
        presentScreen();
        if (!open) return false;
        serviceSignals();
    }
    keys.pop_front();
    return true;
}

void installExitHooks() {
    // Both records must outlive the exit hook, so they are built before it is registered.
    session();
    adapter();
    std::atexit(atProgramExit);
    noteSignalsIgnoredAtStart();
    installSignalHandlers();
}

void endProgram(int status) {
    atProgramExit();
    std::exit(status);
}

void writeScreenDumpOnce() {
    Session& s = session();
    if (s.dumped || s.config.screenPath.empty()) return;
    s.dumped = true;
    if (const Failure failed =
            writeScreenPng(renderDisplayedScreen(true), s.config.screenPath.c_str()))
        std::fprintf(stderr, "%s: %s\n", s.config.programName,
                     terminalText(failed->message()).c_str());
}

void serviceSignals() {
    int sig = pendingSignal;
    if (!sig) return;
    writeScreenDumpOnce();
    leaveWindowToProcessExit();
    signal(sig, SIG_DFL);
    raise(sig);
    _exit(128 + sig);
}

void setInterruptKeyIgnored() {
    session().interruptIgnored = true;
    applyInterruptKeySetting();
}

void applyInterruptKeySetting() {
    if (session().interruptIgnored) signal(SIGINT, SIG_IGN);
}

}  // namespace host
