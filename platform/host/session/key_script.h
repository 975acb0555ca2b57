// Key scripts (GLYM_KEYS): keys typed before any real key, as DOS key codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/error.h"

namespace host {

// Parses a script into the key codes readKey gives (0 then the scan code for
// extended keys). An unknown token is an error that names its line and
// column and quotes its start, control bytes escaped.
Failure parseKeyScript(std::string_view script, std::vector<uint8_t>* keys);
// Reads and parses a script file; the error names the file.
Failure loadKeyScript(const std::string& path, std::vector<uint8_t>* keys);

}  // namespace host
