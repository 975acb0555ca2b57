// Key scripts (GLYM_KEYS): keys typed before any real key, as DOS key codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Parses a script into the key codes readKey gives (0 then the scan code for
// extended keys). On an unknown token gives false and a message that names
// its line and column and quotes its start, control bytes escaped.
bool parseKeyScript(std::string_view script, std::vector<uint8_t>* keys, std::string* error);
// Reads and parses a script file; the message names the file.
bool loadKeyScript(const std::string& path, std::vector<uint8_t>* keys, std::string* error);

}  // namespace host
