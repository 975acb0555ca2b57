// The host's file operations beyond the C streams.
#include "platform/files.h"

#include <stdio.h>
#include <sys/stat.h>

bool fileExists(const char* name) {
    struct stat info;
    // lstat, so that a link whose target is missing still counts as a name in use.
    return lstat(name, &info) == 0;
}

bool replaceFile(const char* tempName, const char* name) {
    struct stat old;
    if (stat(name, &old) == 0) {
        // A device or a pipe is written through, never replaced by a plain file.
        if (!S_ISREG(old.st_mode)) return false;
        if (chmod(tempName, old.st_mode & 07777) != 0) return false;
    }
    return rename(tempName, name) == 0;
}
