/*
 * Prints errors and warnings to standard error, with every name or message put through shown()
 * first. The two error functions also hand back the exit status.
 */
#include "converter/messages.h"

#include <cstdio>

#include "platform/host/files/terminal_text.h"

namespace converter {

const char* shown(const std::string& text, std::string&& kept) {
    kept = host::terminalText(text);
    return kept.c_str();
}

int usageError(const std::string& what) {
    std::fprintf(stderr, "glymconv: %s\nTry 'glymconv --help' for more.\n", shown(what));
    return exitUsage;
}

int fileError(const std::string& name, const std::string& what) {
    // Each shown() call fills its own default temporary, so both pointers hold until fprintf
    // returns.
    std::fprintf(stderr, "glymconv: %s: %s\n", shown(name), shown(what));
    return exitFailure;
}

void warn(const std::string& name, const std::string& what) {
    std::fprintf(stderr, "glymconv: %s: warning: %s\n", shown(name), shown(what));
}

std::string plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace converter
