// The host's file operations beyond the C streams: names typed in code page
// 437 reach Linux in UTF-8, reads never wait on a pipe or device, and saves
// go through an exclusively created temporary file that is on the disk before
// it takes the old file's place.
#include "platform/files.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fontfile/formats/cp437.h"

namespace {

// Temporary names carry the process id and a counter, tried until one can
// be created; a killed save's leftovers only make the counter go further.
constexpr unsigned long tempNameTries = 1000000;

size_t folderLength(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? static_cast<size_t>(slash - path) + 1 : 0;
}

bool copyPath(const char* from, char* to, size_t bytes) {
    const size_t length = strlen(from);
    if (length + 1 > bytes) return false;
    memcpy(to, from, length + 1);
    return true;
}

// Flushes a folder's entries to the disk, so that a rename in it lasts.
void syncFolder(const char* path) {
    char folder[savePathBytes];
    const size_t length = folderLength(path);
    if (length == 0) {
        copyPath(".", folder, sizeof folder);
    } else {
        memcpy(folder, path, length);
        folder[length] = 0;
    }
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool systemFileName(const char* typed, char* name, size_t nameBytes) {
    size_t out = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(typed); *c; ++c) {
        char utf8[4];
        const size_t length = fontformats::cp437ToUtf8(*c, utf8);
        if (out + length + 1 > nameBytes) return false;
        memcpy(name + out, utf8, length);
        out += length;
    }
    if (out + 1 > nameBytes) return false;
    name[out] = 0;
    return true;
}

FILE* openFileForReading(const char* name) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

void findSaveTarget(const char* name, SaveTarget* target) {
    target->path[0] = 0;
    target->exists = false;
    target->usable = false;
    target->mode = 0;
    if (name[0] == 0) return;
    struct stat info;
    if (lstat(name, &info) != 0) {
        // Nothing there yet: the new file is created at exactly this name.
        target->usable = copyPath(name, target->path, sizeof target->path);
        return;
    }
    target->exists = true;
    if (S_ISLNK(info.st_mode)) {
        // Saving through a link updates the file it points to and keeps the
        // link; the file is found now, once.
        char resolved[PATH_MAX];
        if (realpath(name, resolved) == nullptr || stat(resolved, &info) != 0) return;
        if (!copyPath(resolved, target->path, sizeof target->path)) return;
    } else if (!copyPath(name, target->path, sizeof target->path)) {
        return;
    }
    // A device, a pipe or a folder is never replaced by a plain file, and a
    // file that may not be written is not replaced either.
    if (!S_ISREG(info.st_mode) || access(target->path, W_OK) != 0) return;
    target->mode = info.st_mode & 07777;
    target->usable = true;
}

FILE* createTempFile(const SaveTarget* target, char* tempName) {
    if (!target->usable) return nullptr;
    const size_t folder = folderLength(target->path);
    memcpy(tempName, target->path, folder);
    const unsigned long pid = static_cast<unsigned long>(getpid());
    for (unsigned long n = 0; n < tempNameTries; ++n) {
        snprintf(tempName + folder, tempNameBytes - folder, ".glymora-%lu-%lu.tmp", pid, n);
        // O_EXCL creates a new file or fails: it never opens what is already
        // there, a planted link included.
        const int fd = open(tempName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        // The new file takes the permission bits of the one it replaces; a
        // new name keeps those that the creation gave it.
        if (target->exists && fchmod(fd, target->mode) != 0) {
            close(fd);
            unlink(tempName);
            return nullptr;
        }
        FILE* file = fdopen(fd, "wb+");
        if (!file) {
            close(fd);
            unlink(tempName);
        }
        return file;
    }
    return nullptr;
}

bool commitTempFile(FILE* file, const char* tempName, const SaveTarget* target) {
    bool ok = fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (fclose(file) != 0) ok = false;
    // rename replaces the entry at the path itself and never follows a link there.
    if (!ok || rename(tempName, target->path) != 0) return false;
    syncFolder(target->path);
    return true;
}
