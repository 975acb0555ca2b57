// Reading a file whole up to a limit: the bytes, or why not, with the case of
// a file past the limit told apart from a failing read, as the callers word
// the two differently.
#include "platform/host/files/whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(WholeFile, ReadsToTheLimitAndSaysWhyNot) {
    char name[] = "/tmp/glym-whole-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abc", 3), 3);
    close(fd);
    struct Case {
        const char* what;
        const char* path;
        size_t limit;
        const char* reason;  // nullptr: read whole
        bool atLimit;
    };
    const std::string folderReason = std::strerror(EISDIR);
    const Case cases[] = {
        {"exactly the limit", name, 3, nullptr, false},
        {"a byte past the limit", name, 2, "larger than 2 bytes", true},
        {"a device without end", "/dev/zero", 1024 * 1024, "larger than 1 MB", true},
        {"a folder opened as a stream", "/tmp", 1024, folderReason.c_str(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* file = std::fopen(c.path, "rb");
        ASSERT_NE(file, nullptr);
        std::vector<uint8_t> bytes = {9, 9};
        const host::Failure failed = host::readWholeFile(file, c.limit, &bytes);
        std::fclose(file);
        if (c.reason == nullptr) {
            EXPECT_FALSE(failed) << failed->message();
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
            continue;
        }
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->reason, c.reason);
        EXPECT_EQ(host::stoppedAtLimit(bytes, c.limit), c.atLimit);
    }
    std::remove(name);
}

}  // namespace
