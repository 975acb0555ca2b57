// DOS console output and the interrupt key.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/host/adapter/adapter_state.h"
#include "platform/host/files/terminal_text.h"
#include "platform/host/session/services.h"
#include "platform/host/session/session.h"

namespace {

// The last character written to standard output, so that the program's end
// can close a line left open.
char lastWritten = '\n';

}  // namespace

namespace host {

void endOpenConsoleLine() {
    if (lastWritten == '\n') return;
    std::fputc('\n', stdout);
    std::fflush(stdout);
    lastWritten = '\n';
}

}  // namespace host

void consoleWrite(const char* format, ...) {
    char small[256];
    std::vector<char> large;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    const char* text = small;
    if (length >= static_cast<int>(sizeof small)) {
        large.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        text = large.data();
    }
    va_end(again);
    if (length <= 0) return;
    size_t size = static_cast<size_t>(length);

    host::serviceSignals();
    bool graphics = host::inGraphicsMode();
    // The loader's texts always reach standard output as well.
    // A name's control bytes reach the terminal as \xHH, the screen as they are.
    if (!graphics || host::sessionConfig().loader) {
        const std::string shown = host::terminalText({text, size}, true);
        std::fwrite(shown.data(), 1, shown.size(), stdout);
        std::fflush(stdout);
        lastWritten = text[size - 1];
    }
    // On a virtual console the emulated text screen mirrors it, for the screen dump.
    if (graphics)
        host::consoleGraphicsText(text, size);
    else
        host::teletypeText(text, size);
    host::adapterTick();
}

void ignoreInterruptKey() {
    host::setInterruptKeyIgnored();
}
