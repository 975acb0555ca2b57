// The key-script parser (GLYM_KEYS). A script is either taken whole or
// refused whole with a short message that holds no control byte; a taken
// script means the same keys however it is spaced or repeated.
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/host/session/key_script.h"

namespace {

// 40 characters quoted, each at most 4 bytes, with the place and the length.
constexpr size_t longestMessage = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const std::vector<uint8_t> earlier{42};
    std::vector<uint8_t> keys = earlier;
    const host::Failure failed = host::parseKeyScript(script, &keys);
    if (failed) {
        const std::string error = failed->message();
        if (keys != earlier || error.empty() || error.size() > longestMessage) abort();
        for (char c : error) {
            const unsigned char byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) abort();
        }
        return 0;
    }
    const std::vector<uint8_t> parsed(keys.begin() + 1, keys.end());
    // Blanks around a script and the script twice over: the same keys, twice.
    const std::string twice = "\n" + std::string(script) + "\t\n" + std::string(script) + " ";
    std::vector<uint8_t> again;
    if (host::parseKeyScript(twice, &again)) abort();
    std::vector<uint8_t> expected = parsed;
    expected.insert(expected.end(), parsed.begin(), parsed.end());
    if (again != expected) abort();
    return 0;
}
