// The host session around the emulated adapter: where the display goes (a
// window, memory only, or the Linux console for the loader), keeping the
// window up to date and responsive, and the screen dump at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/adapter/frontend.h"
#include "platform/host/error.h"
#include "platform/host/files/foreign_font.h"

namespace host {

// The programs' answer to an error they cannot go on after: its message
// after the program's name on standard error, then the end with status 1.
[[noreturn]] void endWithError(const Error& error);

// What start-up hands over. Without a call to configureSession (unit tests)
// the adapter lives in memory, pauses return at once and no dump is written.
struct SessionConfig {
    bool headless = true;
    bool loader = false;
    const char* programName = "glymora";
    std::string screenPath;
    // Opens the window; null result when no window can be opened.
    std::function<std::unique_ptr<Frontend>()> openWindow;
    // The Linux virtual console, for the loader only.
    std::function<bool()> stdoutIsConsole;
    std::function<void()> clearConsole;
    std::function<Failure(const uint8_t*, int, int)> loadConsoleFont;
    // The console's Unicode map for a font with a table of its own.
    std::function<Failure(const std::vector<WholeFont::Entry>&)> setConsoleMap;
    // What the program does when a service it called cannot go on (the
    // loader with nowhere to install its font, a console that refuses the
    // font): main's choice; it does not return.
    std::function<void(const Error&)> cannotGoOn = endWithError;
};

void configureSession(SessionConfig config);
// Hands `error` to the program's cannotGoOn; does not return.
[[noreturn]] void cannotGoOn(const Error& error);
const SessionConfig& sessionConfig();

enum class DisplayRoute : uint8_t { undecided, memory, window, virtualConsole };

// Decides the route at the first video BIOS call: opens the window, or finds
// the loader's console, or answers as an adapter-less machine.
void decideDisplay();
extern bool displayDecided;
inline void ensureDisplay() {
    if (!displayDecided) decideDisplay();
}
DisplayRoute displayRoute();
Frontend* frontend();

// Counts adapter operations (`count` pixels' worth) and, every few thousand,
// serves signals and the drawing observer, and presents and pumps the window
// when the program has been at work for longer than a frame.
constexpr unsigned operationsPerCheck = 4096;
extern unsigned operationsSinceCheck;
void adapterCheckpoint();
inline void adapterTick(unsigned count = 1) {
    operationsSinceCheck += count;
    if (operationsSinceCheck >= operationsPerCheck) adapterCheckpoint();
}
// Ends the program's output on standard output with a line break when its
// last line has none (a message written as DOS leaves it, before the
// shell's prompt on Linux).
void endOpenConsoleLine();
// A note the title line shows after the program's own text (UTF-8), until
// another replaces it; empty for none.
void setTitleNote(const std::string& note);
// Marks the displayed screen as changed since it was last presented.
extern bool screenChanged;
inline void markScreenChanged() {
    screenChanged = true;
}
// Shows the displayed screen now when it changed, or when text mode's
// cursor has blinked since.
void presentScreen();
// `timeoutMs`, or less: the time until the window's text cursor next blinks.
int untilCursorBlinks(int timeoutMs);
// Pumps window events for up to timeoutMs into the key queue. When the
// window is closed, a program that takes the close as a key (setCloseIsKey)
// finds 0 and scanClose queued behind the keys typed before it; any other
// ends at once (exit status 0).
void pumpWindow(int timeoutMs);
// Waits for a key or the window's close without ending the program; false
// when the window was closed.
bool waitForKeyOrClose();

// Installs the screen dump at exit and the handling of SIGTERM, SIGHUP and
// SIGINT (the last until the interrupt key is ignored).
void installExitHooks();
// The one way a program run ends on the host (as the DOS runtime's
// endProgram): the screen dump written, the window left to the process
// exit, then the exit with `status`. Main's return ends here, as do the
// keys of a script running out, a close the program does not take as a key
// and main's answer to an error (SessionConfig::cannotGoOn).
[[noreturn]] void endProgram(int status);
// Writes the displayed screen to the configured PNG, once.
void writeScreenDumpOnce();
// Ends the program when a termination signal came in meanwhile.
void serviceSignals();
// Re-applies the interrupt key setting (after a window library took signals).
void applyInterruptKeySetting();
void setInterruptKeyIgnored();

}  // namespace host
