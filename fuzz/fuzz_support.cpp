/*
 * Serves one in-memory font file in place of disk reads, and gives harnesses that need real files
 * a scratch directory. A harness stores its input with fuzzSetMemoryFile first; the wrapped open
 * then streams those bytes without copying them. A stream must therefore be closed before the next
 * input is set, since assigning can move the buffer.
 */
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string& workDirectory() {
    static std::string path;
    return path;
}

void removeWorkDirectory() {
    std::error_code ec;
    if (!workDirectory().empty()) std::filesystem::remove_all(workDirectory(), ec);
}

}  // namespace

void fuzzInWorkDirectory(const char* prefix) {
    // mkdtemp fills in the X's in place, so `pattern` ends as the real absolute path, which still
    // works for removal after chdir.
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) abort();
    workDirectory() = pattern;
    atexit(removeWorkDirectory);
}

bool fuzzWriteFile(const char* name, const uint8_t* data, size_t size) {
    FILE* file = fopen(name, "wb");
    if (!file) return false;
    const bool ok = fwrite(data, 1, size, file) == size;
    // fclose comes first so that the file is closed even after a short write; its own failure to
    // flush counts too.
    return fclose(file) == 0 && ok;
}

void fuzzSilenceStdout() {
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull < 0 || dup2(devNull, 1) < 0) abort();
    close(devNull);
}

namespace {

std::vector<uint8_t>& memoryFile() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

std::string& memoryFileName() {
    static std::string name = "font.fnt";
    return name;
}

}  // namespace

void fuzzSetMemoryFile(const uint8_t* data, size_t size, const char* name) {
    memoryFile().assign(data, data + size);
    memoryFileName() = name;
}

bool fuzzNamesMemoryFile(const char* name) {
    return name == memoryFileName() || "./" + memoryFileName() == name;
}

// In place of the program's openFileForReading (linked with
// --wrap=_Z18openFileForReadingPKc).
extern "C" FILE* __wrap__Z18openFileForReadingPKc(const char* name) {
    if (!fuzzNamesMemoryFile(name)) {
        errno = ENOENT;
        return nullptr;
    }
    // An empty vector's data() may be null, which would make fmemopen allocate its own buffer.
    static uint8_t empty;
    std::vector<uint8_t>& bytes = memoryFile();
    return fmemopen(bytes.empty() ? &empty : bytes.data(), bytes.size(), "rb");
}
