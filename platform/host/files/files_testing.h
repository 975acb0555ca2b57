// What tests put in place in the host's file layer; the programs never use it.
#pragma once

#include <cstdio>

namespace host {

// The calls that finish a save's temporary file: its sync to the disk and
// its close, the last two chances for the file system to report a write
// error. Tests put in ones that fail as a failing disk makes them.
struct TempFileCalls {
    int (*sync)(int fd);
    int (*close)(std::FILE* file);
};

// Puts `calls` in place of the real ones and gives back those it replaced.
TempFileCalls setTempFileCalls(const TempFileCalls& calls);

}  // namespace host
