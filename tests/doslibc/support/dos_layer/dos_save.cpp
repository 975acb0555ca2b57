// Built with the DOS build's own headers: FILE is the DOS streams' and the
// stream calls are theirs (see c_names.cpp).
#include "tests/doslibc/support/dos_layer/dos_save.h"

#include <stdio.h>
#include <string.h>

#include "platform/files.h"

bool dosSaveFile(const char* name, const char* contents) {
    SaveTarget target;
    findSaveTarget(name, &target);
    const size_t length = strlen(contents);
    return saveThroughTempFile(&target, [contents, length](FILE* file) {
               return fwrite(contents, 1, length, file) == length;
           }) == saveDone;
}
