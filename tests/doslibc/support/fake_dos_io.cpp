/*
 * Carries out the dosio calls of the DOS library on the host's own files through POSIX calls, so
 * that stream and save code can run in a host test. Tests make chosen calls fail through counters
 * shared by the whole program. These outlive a test, so each test must set them back to -1.
 */
#include "tests/doslibc/support/fake_dos_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/libc/dos_io.h"

namespace {

long writesLeft = -1;
// Not set back anywhere here, so a test compares the count before and after.
int writeCalls = 0;
// For each FakeDosCall, how many calls of it go through before one fails (-1: all).
int callsBeforeFailure[3] = {-1, -1, -1};

// Fails once, then disarms itself: with nth 1 the first call takes the count to 0, the second
// fails and leaves -1, and later calls go through.
bool fails(FakeDosCall call) {
    int& left = callsBeforeFailure[static_cast<int>(call)];
    if (left < 0) return false;
    return left-- == 0;
}

}  // namespace

void fakeDosFailCall(FakeDosCall call, int nth) {
    callsBeforeFailure[static_cast<int>(call)] = nth;
}

void fakeDosFailWritesAfter(long bytes) {
    writesLeft = bytes;
}

int fakeDosWriteCalls() {
    return writeCalls;
}

namespace dosio {

int open(const char* name, uint8_t access) {
    return ::open(name, access == 2 ? O_RDWR : access == 1 ? O_WRONLY : O_RDONLY);
}
int create(const char* name) {
    return ::open(name, O_RDWR | O_CREAT | O_TRUNC, 0644);
}
int createNew(const char* name) {
    return ::open(name, O_RDWR | O_CREAT | O_EXCL, 0644);
}
int read(int handle, void* data, uint16_t count) {
    return static_cast<int>(::read(handle, data, count));
}
int write(int handle, const void* data, uint16_t count) {
    ++writeCalls;
    if (writesLeft >= 0) {
        // A write larger than what is left fails whole and uses up nothing: with 300 left, 200
        // bytes pass, and the next 200 fail with 100 still left.
        if (writesLeft < count) return -1;
        writesLeft -= count;
    }
    return static_cast<int>(::write(handle, data, count));
}
long seek(int handle, long offset, uint8_t whence) {
    return static_cast<long>(::lseek(handle, offset, whence));
}
int close(int handle) {
    // The handle is really closed even when a failure is reported, so a failing test leaks none.
    const int closed = ::close(handle);
    return fails(FakeDosCall::close) ? -1 : closed;
}
int commit(int handle) {
    return fails(FakeDosCall::commit) ? -1 : ::fsync(handle);
}
int remove(const char* name) {
    return ::unlink(name);
}
int rename(const char* from, const char* to) {
    // DOS does not rename over a file.
    if (fails(FakeDosCall::rename) || ::access(to, F_OK) == 0) return -1;
    return ::rename(from, to);
}
int attributes(const char* name) {
    struct stat info;
    if (::stat(name, &info) != 0) return -1;
    return (S_ISDIR(info.st_mode) ? attributeDirectory : 0) |
           ((info.st_mode & S_IWUSR) ? 0 : attributeReadOnly);
}
int setAttributes(const char* name, uint16_t attributes) {
    return ::chmod(name, (attributes & attributeReadOnly) ? 0444 : 0644);
}
// Name searches find nothing here; DOSBox runs them for real.
bool findName(const char*, FoundName*) {
    return false;
}
int isDevice(int handle) {
    struct stat info;
    if (::fstat(handle, &info) != 0) return -1;
    return S_ISCHR(info.st_mode) ? 1 : 0;
}

}  // namespace dosio
