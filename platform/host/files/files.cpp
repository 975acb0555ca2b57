// The host's file operations beyond the C streams: names typed in code page
// 437 reach Linux in UTF-8, reads never wait on a pipe or device, and saves
// go through an exclusively created temporary file that is on the disk before
// it takes the old file's place.
#include "platform/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/host/files/files_testing.h"
#include "platform/host/files/foreign_font.h"
#include "platform/host/files/whole_file.h"
#include "text/cp437.h"

namespace {

// Temporary names carry the process id and a counter, tried until one can
// be created; a killed save's leftovers only make the counter go further.
constexpr unsigned long tempNameTries = 1000000;

size_t folderLength(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? static_cast<size_t>(slash - path) + 1 : 0;
}

// The problems noted for the title message: reading `name`, or saving to it.
host::Error cannotRead(const char* name, std::string why) {
    return {std::string("cannot read ") + name, std::move(why), name};
}
host::Error cannotSave(const char* name, std::string why) {
    return {std::string("cannot save to ") + name, std::move(why), name};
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

Error& problem() {
    static Error last;
    return last;
}

}  // namespace

void noteFileProblem(const Error& error) {
    // Callers go on to report errno as well; the copy must not change it.
    const int failure = errno;
    problem() = error;
    errno = failure;
}

const Error& lastFileProblem() {
    return problem();
}

}  // namespace host

namespace host {

Failure readWholeFile(std::FILE* file, size_t limit, std::vector<uint8_t>* bytes) {
    bytes->clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + got);
        if (bytes->size() > limit) {
            constexpr size_t megabyte = 1024 * 1024;
            const std::string size = limit % megabyte == 0
                                         ? std::to_string(limit / megabyte) + " MB"
                                         : std::to_string(limit) + " bytes";
            return Error{"cannot read the file whole", "larger than " + size, ""};
        }
    }
    if (std::ferror(file)) return Error{"cannot read the file whole", strerror(errno), ""};
    return std::nullopt;
}

}  // namespace host

bool systemFileName(const char* typed, char* name, size_t nameBytes) {
    size_t out = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(typed); *c; ++c) {
        char utf8[4];
        const size_t length = cp437ToUtf8(*c, utf8);
        if (out + length + 1 > nameBytes) return false;
        memcpy(name + out, utf8, length);
        out += length;
    }
    if (out + 1 > nameBytes) return false;
    name[out] = 0;
    return true;
}

void typedFileName(const char* name, char* typed, size_t typedBytes) {
    size_t out = 0;
    const unsigned char* c = reinterpret_cast<const unsigned char*>(name);
    while (*c && out + 1 < typedBytes) {
        // One UTF-8 sequence; a byte that starts none stands for itself.
        char32_t character = *c;
        int more = *c >= 0xF0 ? 3 : *c >= 0xE0 ? 2 : *c >= 0xC0 ? 1 : 0;
        if (more > 0) character &= 0x3F >> more;
        const unsigned char* next = c + 1;
        for (; more > 0 && (*next & 0xC0) == 0x80; --more, ++next)
            character = (character << 6) | (*next & 0x3F);
        if (more > 0 || (*c >= 0x80 && *c < 0xC0)) character = 0xFFFD;
        c = next;
        const int code = character < 0x80 ? static_cast<int>(character) : unicodeToCp437(character);
        typed[out++] = code > 0 ? static_cast<char>(code) : '?';
    }
    typed[out] = 0;
}

void findCompletions(const char* typed, CompletionVisitor visit, void* context) {
    const std::string text = typed;
    const size_t slash = text.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string prefix = text.substr(nameStart);
    std::string folder(systemNameBytes(nameStart), '\0');
    if (!systemFileName(text.substr(0, nameStart).c_str(), folder.data(), folder.size())) return;
    folder.resize(strlen(folder.c_str()));
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> completions;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || (name[0] == '.' && prefix.rfind('.', 0) != 0)) continue;
        // Only a name that the editor's characters spell exactly can be typed.
        std::string shown(name.size() + 1, '\0'), back(systemNameBytes(name.size()), '\0');
        typedFileName(name.c_str(), shown.data(), shown.size());
        shown.resize(strlen(shown.c_str()));
        if (!systemFileName(shown.c_str(), back.data(), back.size()) || name != back.c_str())
            continue;
        if (shown.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat info {};
        const bool isFolder = entry->d_type == DT_DIR ||
                              ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                               stat((folder + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode));
        completions.push_back(text.substr(0, nameStart) + shown + (isFolder ? "/" : ""));
    }
    closedir(dir);
    std::sort(completions.begin(), completions.end());
    for (const std::string& completion : completions) visit(completion.c_str(), nameStart, context);
}

FILE* openFileForReading(const char* name) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
    const int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        host::noteFileProblem(cannotRead(name, strerror(errno)));
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        host::noteFileProblem(
            cannotRead(name, S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file"));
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

// Links followed in one walk before it is taken for a loop (the kernel's own
// limit).
constexpr int maxLinksFollowed = 40;

std::deque<std::string> pathParts(const std::string& path) {
    std::deque<std::string> parts;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t slash = std::min(path.find('/', from), path.size());
        if (slash > from) parts.push_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    return parts;
}

// A walk down a path a folder at a time, each step opened from the folder
// before it without the system following any link: a link met on the way is
// read and followed here, unless another user put it in a folder that users
// other than its owner may write. The path walked is kept with every link
// resolved, for the messages and for the later steps of a save.
class PathWalk {
  public:
    PathWalk() = default;
    PathWalk(const PathWalk&) = delete;
    PathWalk& operator=(const PathWalk&) = delete;
    ~PathWalk() {
        if (folder_ >= 0) close(folder_);
    }

    // Starts at the root or the current folder, as `path` is absolute or not.
    bool start(const std::string& path) { return startAt(!path.empty() && path[0] == '/'); }

    // Goes into each of `parts` in turn, each of which must be a folder.
    bool enterFolders(std::deque<std::string> parts) {
        while (!parts.empty()) {
            const std::string part = parts.front();
            parts.pop_front();
            if (part == ".") continue;
            if (part == "..") {
                if (!moveTo(openat(folder_, "..", O_PATH | O_DIRECTORY | O_CLOEXEC))) return false;
                if (!walked_.empty() && walked_.back() != "..")
                    walked_.pop_back();
                else if (!absolute_)
                    walked_.push_back("..");
                continue;
            }
            const int next =
                openat(folder_, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next >= 0) {
                moveTo(next);
                walked_.push_back(part);
                continue;
            }
            if (errno != ENOTDIR && errno != ELOOP) return fail(errno);
            // A link or no folder at all.
            std::string target;
            if (!readLink(part, &target)) return false;
            std::deque<std::string> linked = pathParts(target);
            parts.insert(parts.begin(), linked.begin(), linked.end());
            if (target[0] == '/' && !startAt(true)) return false;
        }
        return true;
    }

    // Reads the link `name` in the current folder into `target` when it may
    // be followed; false (with the reason) when it is no link or may not be.
    bool readLink(const std::string& name, std::string* target) {
        const int link = openat(folder_, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (link < 0) return fail(errno);
        struct stat linkInfo, folderInfo;
        bool ok = fstat(link, &linkInfo) == 0 && fstat(folder_, &folderInfo) == 0;
        if (ok && !S_ISLNK(linkInfo.st_mode)) {
            close(link);
            return fail(ENOTDIR);
        }
        // Where others than the folder's owner may put names, a link is
        // taken only from this user or the folder's owner: anyone else's
        // could point the save at any of this user's files. The kernel has
        // the same rule for sticky folders that anyone may write, when its
        // protection of links is on; here it holds whatever that is set to.
        if (ok && (folderInfo.st_mode & (S_IWGRP | S_IWOTH)) && linkInfo.st_uid != geteuid() &&
            linkInfo.st_uid != folderInfo.st_uid) {
            close(link);
            foreignLink_ = true;
            why_ = walkedPath(name) +
                   " is a link of another user in a folder others may write; not followed";
            return false;
        }
        char text[PATH_MAX];
        const ssize_t length = ok ? readlinkat(link, "", text, sizeof text) : -1;
        const int failure = errno;
        close(link);
        if (length <= 0 || static_cast<size_t>(length) >= sizeof text) return fail(failure);
        if (++linksFollowed_ > maxLinksFollowed) return fail(ELOOP);
        target->assign(text, static_cast<size_t>(length));
        return true;
    }

    // The path of `name` in the current folder, as walked.
    std::string walkedPath(const std::string& name) const {
        std::string path = absolute_ ? "/" : "";
        for (const std::string& part : walked_) path += part + "/";
        return path + name;
    }

    int folder() const { return folder_; }
    // Hands the current folder's descriptor over.
    int takeFolder() {
        const int fd = folder_;
        folder_ = -1;
        return fd;
    }
    int linksFollowed() const { return linksFollowed_; }
    bool foreignLink() const { return foreignLink_; }
    const std::string& why() const { return why_; }
    bool fail(int error) {
        why_ = error == ENOENT || error == ENOTDIR ? "no such folder" : strerror(error);
        return false;
    }

  private:
    bool startAt(bool root) {
        absolute_ = root;
        walked_.clear();
        return moveTo(open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    bool moveTo(int fd) {
        if (fd < 0) return fail(errno);
        if (folder_ >= 0) close(folder_);
        folder_ = fd;
        return true;
    }

    int folder_ = -1;
    bool absolute_ = false;
    std::vector<std::string> walked_;
    int linksFollowed_ = 0;
    bool foreignLink_ = false;
    std::string why_;
};

// The folder part of `path` as parts to walk.
std::deque<std::string> folderParts(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? pathParts(std::string(path, static_cast<size_t>(slash - path)))
                 : std::deque<std::string>{};
}

}  // namespace

void findSaveTarget(const char* name, SaveTarget* target) {
    memset(target, 0, sizeof *target);
    target->folder = -1;
    host::noteFileProblem({});  // nothing in the way yet
    if (name[0] == 0) return;
    if (!copyPath(name, target->path, sizeof target->path)) {
        host::noteFileProblem(cannotSave(name, "the name is too long"));
        return;
    }
    // The path is walked a folder at a time, every link on it (a folder's
    // or the file's) read and followed by the rule for links of others.
    PathWalk walk;
    std::deque<std::string> parts = pathParts(name);
    const bool endsInSlash = name[strlen(name) - 1] == '/';
    std::string last = parts.empty() ? "." : parts.back();
    if (!parts.empty()) parts.pop_back();
    bool throughLink = false;  // the file's own name was a link
    struct stat info;
    bool exists = false;
    for (bool walking = walk.start(name) && walk.enterFolders(parts); walking;) {
        if (last == "." || last == "..") {
            walking = walk.enterFolders({last});
            last = ".";
            if (walking) exists = fstat(walk.folder(), &info) == 0;
            break;
        }
        if (fstatat(walk.folder(), last.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) walking = walk.fail(errno);
            break;
        }
        exists = true;
        if (!S_ISLNK(info.st_mode)) break;
        // Saving under a link's name updates the file it points to and
        // keeps the link; that file is found now, once.
        std::string linked;
        walking = walk.readLink(last, &linked);
        throughLink = true;
        exists = false;
        if (!walking) break;
        std::deque<std::string> linkedParts = pathParts(linked);
        last = linkedParts.empty() ? "." : linkedParts.back();
        if (!linkedParts.empty()) linkedParts.pop_back();
        walking = (linked[0] != '/' || walk.start(linked)) && walk.enterFolders(linkedParts);
        if (!walking) break;
    }
    // A link at the name puts it in use, whatever the link leads to.
    target->exists = exists || throughLink;
    if (walk.folder() < 0 || !walk.why().empty()) {
        target->foreignLink = walk.foreignLink();
        host::noteFileProblem(cannotSave(name, walk.why().empty() ? "no such folder" : walk.why()));
        return;
    }
    if (throughLink && !exists) {
        host::noteFileProblem(
            cannotSave(name, "a link to a file that does not exist; not followed"));
        return;
    }
    // A device, a pipe or a folder is never replaced by a plain file, and a
    // file that may not be written is not replaced either.
    if (exists && (!S_ISREG(info.st_mode) || endsInSlash)) {
        host::noteFileProblem(
            cannotSave(name, S_ISDIR(info.st_mode) ? "it is a folder" : "no such folder"));
        target->notAFile = S_ISDIR(info.st_mode);
        return;
    }
    if (endsInSlash) {
        host::noteFileProblem(cannotSave(name, "no such folder"));
        return;
    }
    if (walk.linksFollowed() > 0) {
        // Later steps go by the path as walked, with no link left on it.
        if (!copyPath(walk.walkedPath(last).c_str(), target->path, sizeof target->path)) {
            host::noteFileProblem(cannotSave(name, "the name is too long"));
            return;
        }
    }
    if (exists && faccessat(walk.folder(), last.c_str(), W_OK, 0) != 0) {
        host::noteFileProblem(cannotSave(name, strerror(errno)));
        return;
    }
    struct stat folderInfo;
    if (fstat(walk.folder(), &folderInfo) != 0) {
        host::noteFileProblem(cannotSave(name, strerror(errno)));
        return;
    }
    target->folderDevice = folderInfo.st_dev;
    target->folderInode = folderInfo.st_ino;
    target->mode = exists ? info.st_mode & 07777 : newFileMode();
    target->usable = true;
}

FILE* createTempFile(SaveTarget* target, char* tempName) {
    if (!target->usable) return nullptr;
    // The folder is walked to again by the same rules and opened once; it
    // must still be the one found.
    closeFolder(target);
    PathWalk walk;
    struct stat info;
    if (!walk.start(target->path) || !walk.enterFolders(folderParts(target->path)) ||
        fstat(walk.folder(), &info) != 0 || info.st_dev != target->folderDevice ||
        info.st_ino != target->folderInode) {
        errno = ENOENT;
        host::noteFileProblem(cannotSave(
            target->path, walk.foreignLink() ? walk.why() : "its folder is gone or was replaced"));
        return nullptr;
    }
    // Opened for reading, the folder can be put on the disk after the
    // rename; a folder this user may write but not list still takes the
    // save, without that sync.
    target->folder = openat(walk.folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (target->folder < 0) target->folder = walk.takeFolder();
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
            host::noteFileProblem(cannotSave(target->path, strerror(errno)));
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
    if (!ok || ferror(file))
        host::noteFileProblem(cannotSave(target->path, strerror(errno ? errno : EIO)));
    if (tempFileCalls.close(file) != 0) {
        if (ok) host::noteFileProblem(cannotSave(target->path, strerror(errno)));
        ok = false;
    }
    const char* tempBase = tempName + folderLength(tempName);
    const char* targetBase = target->path + folderLength(target->path);
    // renameat replaces the entry itself and never follows a link there.
    if (!ok || target->folder < 0) return false;
    if (renameat(target->folder, tempBase, target->folder, targetBase) != 0) {
        host::noteFileProblem(cannotSave(target->path, strerror(errno)));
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
