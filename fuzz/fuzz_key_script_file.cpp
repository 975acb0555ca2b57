// The key script file (GLYM_KEYS): read from the file, the script gives the
// same keys as its text parsed, or the same refusal, naming the file.
//
// Input: the content of the file.
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/host/session/key_script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzInWorkDirectory("glymora-fuzz-keys");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzzWriteFile("keys.txt", data, size)) abort();
    std::vector<uint8_t> fromFile, fromText;
    const host::Failure fileError = host::loadKeyScript("keys.txt", &fromFile);
    const bool read = !fileError;
    const bool parsed = !host::parseKeyScript(
        std::string_view(reinterpret_cast<const char*>(data), size), &fromText);
    if (read != parsed) abort();
    if (read && fromFile != fromText) abort();
    if (!read && fileError->message().find("keys.txt") == std::string::npos) abort();
    return 0;
}
