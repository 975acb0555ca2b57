// Built with the DOS build's own headers: FILE is the DOS streams' and the
// stream calls are theirs (see c_names.cpp).
#include "tests/doslibc/support/dos_layer/dos_save.h"

#include <stdio.h>
#include <string.h>

#include "platform/files.h"

bool dosRefusesToRead(const char* name) {
    int16_t height = 0;
    return readForeignFont(name, nullptr, &height) == foreignFontUnusable;
}

bool dosRefusesToSave(const char* name) {
    uint32_t count = 0;
    return foreignFontBytes(name, nullptr, 14, &count) == foreignSaveFailed;
}

bool dosTakesName(const char* name) {
    char system[systemNameBytes(50)];
    return systemFileName(name, system, sizeof system) && strcmp(system, name) == 0;
}

bool dosSaveFile(const char* name, const char* contents) {
    SaveTarget target;
    findSaveTarget(name, &target);
    const size_t length = strlen(contents);
    return saveThroughTempFile(&target, [contents, length](FILE* file) {
               return fwrite(contents, 1, length, file) == length;
           }) == saveDone;
}
