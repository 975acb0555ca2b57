// The host's file operations beyond the C streams.
#include "platform/files.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

bool fileExists(const char* name) {
    struct stat info;
    // lstat, so that a link whose target is missing still counts as a name in use.
    return lstat(name, &info) == 0;
}

bool replaceFile(const char* tempName, const char* name) {
    struct stat link;
    const bool isLink = lstat(name, &link) == 0 && S_ISLNK(link.st_mode);
    // Saving through a link updates the file it points to and keeps the link.
    char resolved[PATH_MAX];
    if (isLink && realpath(name, resolved) == nullptr) return false;
    const char* target = isLink ? resolved : name;

    struct stat old;
    if (stat(target, &old) == 0) {
        // A device, a pipe or a folder is never replaced by a plain file.
        if (!S_ISREG(old.st_mode)) return false;
        if (chmod(tempName, old.st_mode & 07777) != 0) return false;
    }
    return rename(tempName, target) == 0;
}
