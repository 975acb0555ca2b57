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

#include <string>
#include <vector>

#include "fontfile/formats/cp437.h"
#include "platform/host/files/files_testing.h"
#include "platform/host/files/foreign_font.h"
#include "platform/host/files/whole_file.h"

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

}  // namespace

namespace host {

namespace {

std::string& problem() {
    static std::string why;
    return why;
}

}  // namespace

void noteFileProblem(const std::string& why) {
    problem() = why;
}

const std::string& lastFileProblem() {
    return problem();
}

}  // namespace host

namespace host {

WholeFile readWholeFile(std::FILE* file, size_t limit, std::vector<uint8_t>* bytes) {
    bytes->clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + got);
        if (bytes->size() > limit) return WholeFile::tooLarge;
    }
    return std::ferror(file) ? WholeFile::failed : WholeFile::read;
}

}  // namespace host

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
    if (fd < 0) {
        host::noteFileProblem(strerror(errno));
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        host::noteFileProblem(S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file");
        close(fd);
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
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

namespace {

host::TempFileCalls tempFileCalls = {fsync, fclose};

}  // namespace

host::TempFileCalls host::setTempFileCalls(const TempFileCalls& calls) {
    const TempFileCalls replaced = tempFileCalls;
    tempFileCalls = calls;
    return replaced;
}

namespace {

// The folder part of `path` ("." for none) into `folder`.
bool folderOf(const char* path, char* folder, size_t bytes) {
    const size_t length = folderLength(path);
    if (length == 0) return copyPath(".", folder, bytes);
    if (length + 1 > bytes) return false;
    memcpy(folder, path, length);
    folder[length] = 0;
    return true;
}

// The permission bits a new file gets here: 0666 less the umask.
unsigned newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void closeFolder(SaveTarget* target) {
    if (target->folder >= 0) close(target->folder);
    target->folder = -1;
}

}  // namespace

void findSaveTarget(const char* name, SaveTarget* target) {
    memset(target, 0, sizeof *target);
    target->folder = -1;
    host::noteFileProblem("");
    if (name[0] == 0) return;
    if (!copyPath(name, target->path, sizeof target->path)) {
        host::noteFileProblem("the name is too long");
        return;
    }
    struct stat info;
    const bool exists = lstat(name, &info) == 0;
    target->exists = exists;
    if (exists && S_ISLNK(info.st_mode)) {
        // A link in a sticky folder that anyone may write (/tmp) is followed
        // only when its owner is this user or the folder's, as the kernel's
        // own rule for protected links has it, whatever it is set to here.
        char folder[savePathBytes];
        struct stat folderInfo;
        if (!folderOf(name, folder, sizeof folder) || stat(folder, &folderInfo) != 0) return;
        if ((folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH) &&
            info.st_uid != geteuid() && info.st_uid != folderInfo.st_uid) {
            target->foreignLink = true;
            host::noteFileProblem("a link of another user in a shared folder; not followed");
            return;
        }
        // Saving through a link updates the file it points to and keeps the
        // link; the file is found now, once.
        char resolved[PATH_MAX];
        if (realpath(name, resolved) == nullptr || stat(resolved, &info) != 0) return;
        if (!copyPath(resolved, target->path, sizeof target->path)) return;
    }
    // A device, a pipe or a folder is never replaced by a plain file, and a
    // file that may not be written is not replaced either.
    if (exists && !S_ISREG(info.st_mode)) {
        host::noteFileProblem(S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file");
        target->notAFile = true;
        return;
    }
    if (exists && access(target->path, W_OK) != 0) {
        host::noteFileProblem(strerror(errno));
        return;
    }
    char folder[savePathBytes];
    struct stat folderInfo;
    if (!folderOf(target->path, folder, sizeof folder) || stat(folder, &folderInfo) != 0 ||
        !S_ISDIR(folderInfo.st_mode)) {
        host::noteFileProblem("no such folder");
        return;
    }
    target->folderDevice = folderInfo.st_dev;
    target->folderInode = folderInfo.st_ino;
    target->mode = exists ? info.st_mode & 07777 : newFileMode();
    target->usable = true;
}

FILE* createTempFile(SaveTarget* target, char* tempName) {
    if (!target->usable) return nullptr;
    char folder[savePathBytes];
    if (!folderOf(target->path, folder, sizeof folder)) return nullptr;
    // The folder is opened once; it must still be the one found.
    closeFolder(target);
    target->folder = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (target->folder < 0 || fstat(target->folder, &info) != 0 ||
        info.st_dev != target->folderDevice || info.st_ino != target->folderInode) {
        closeFolder(target);
        errno = ENOENT;
        host::noteFileProblem("its folder is gone or was replaced");
        return nullptr;
    }
    const size_t folderBytes = folderLength(target->path);
    memcpy(tempName, target->path, folderBytes);
    const unsigned long pid = static_cast<unsigned long>(getpid());
    for (unsigned long n = 0; n < tempNameTries; ++n) {
        snprintf(tempName + folderBytes, tempNameBytes - folderBytes, ".glymora-%lu-%lu.tmp", pid,
                 n);
        // O_EXCL creates a new file or fails: it never opens what is already
        // there, a planted link included. Only this user may open it until
        // it is complete.
        const int fd = openat(target->folder, tempName + folderBytes,
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            host::noteFileProblem(strerror(errno));
            closeFolder(target);
            return nullptr;
        }
        // The umask may have taken bits of 0600 too; the owner's are needed.
        if (fchmod(fd, 0600) != 0) {
            close(fd);
            unlinkat(target->folder, tempName + folderBytes, 0);
            closeFolder(target);
            return nullptr;
        }
        FILE* file = fdopen(fd, "wb+");
        if (!file) {
            close(fd);
            unlinkat(target->folder, tempName + folderBytes, 0);
            closeFolder(target);
        }
        return file;
    }
    closeFolder(target);
    return nullptr;
}

bool commitTempFile(FILE* file, const char* tempName, SaveTarget* target) {
    // The final permissions once every byte is written: those of the file it
    // replaces, or a new file's.
    bool ok = fflush(file) == 0 && fchmod(fileno(file), target->mode) == 0 &&
              tempFileCalls.sync(fileno(file)) == 0;
    if (!ok || ferror(file)) host::noteFileProblem(strerror(errno ? errno : EIO));
    if (tempFileCalls.close(file) != 0) {
        if (ok) host::noteFileProblem(strerror(errno));
        ok = false;
    }
    const char* tempBase = tempName + folderLength(tempName);
    const char* targetBase = target->path + folderLength(target->path);
    // renameat replaces the entry itself and never follows a link there.
    if (!ok || target->folder < 0) return false;
    if (renameat(target->folder, tempBase, target->folder, targetBase) != 0) {
        host::noteFileProblem(strerror(errno));
        return false;
    }
    // The folder's entries reach the disk, so that the rename lasts.
    fsync(target->folder);
    closeFolder(target);
    return true;
}

void discardTempFile(SaveTarget* target, const char* tempName) {
    // The cleanup leaves errno as the failure that led to it set it.
    const int failure = errno;
    if (target->folder >= 0) unlinkat(target->folder, tempName + folderLength(tempName), 0);
    closeFolder(target);
    errno = failure;
}
