#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) abort();
    workDirectory() = pattern;
    atexit(removeWorkDirectory);
}

bool fuzzWriteFile(const char* name, const uint8_t* data, size_t size) {
    FILE* file = fopen(name, "wb");
    if (!file) return false;
    const bool ok = fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && ok;
}

void fuzzSilenceStdout() {
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull < 0 || dup2(devNull, 1) < 0) abort();
    close(devNull);
}
