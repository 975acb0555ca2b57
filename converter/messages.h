// What glymconv says when it ends early: a usage error (status 2) or a file
// that could not be read or written (status 1), with the names in them
// shown safely on the terminal.
#pragma once

#include <string>

namespace converter {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

// What goes to the terminal of a name or a message with names in it: its
// control bytes as \xHH. The text lives until the end of the statement.
const char* shown(const std::string& text, std::string&& kept = {});

// Says `what` went wrong with the command line; the usage error's status.
int usageError(const std::string& what);
// Says what went wrong with the file `name`; the failure's status.
int fileError(const std::string& name, const std::string& what);
// Says a warning about the file `name`.
void warn(const std::string& name, const std::string& what);

// "1 glyph", "3 glyphs".
std::string plural(long n, const char* one, const char* many);

}  // namespace converter
