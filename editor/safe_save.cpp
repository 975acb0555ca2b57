#include "editor/safe_save.h"

#include <string.h>

#include "editor/editor.h"
#include "editor/layout.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"

namespace {

constexpr char creationError[] = "ERROR: Creating output file. (Press A key To Continue)";
constexpr char writingError[] = "ERROR: Writing output file. (Press A key To Continue)";

// Temporary names are tried as GLYM0000.TMP, GLYM0001.TMP, ... (8.3 names).
constexpr int tempNameTries = 100;
constexpr size_t tempLeafBytes = sizeof "GLYM0000.TMP";

void reportError(const char* message) {
    setCursor(helpSecondRow, helpColumn, workPage);
    consoleWrite("%s", message);
    readKey();
}

// The folder part of `name`: everything up to its last path separator or drive colon.
size_t folderLength(const char* name) {
    size_t length = 0;
    for (size_t i = 0; name[i] != 0; ++i)
        if (name[i] == '/' || name[i] == '\\' || name[i] == ':') length = i + 1;
    return length;
}

// Opens a fresh temporary file next to `name`; false when none can be created.
bool openTempFile(const char* name, SafeSave* save) {
    const size_t folder = folderLength(name);
    if (folder + tempLeafBytes > sizeof save->tempName) return false;
    for (int n = 0; n < tempNameTries; ++n) {
        memcpy(save->tempName, name, folder);
        snprintf(save->tempName + folder, sizeof save->tempName - folder, "GLYM%04d.TMP", n);
        if (fileExists(save->tempName)) continue;
        save->file = fopen(save->tempName, "wb+");
        return save->file != nullptr;
    }
    return false;
}

// An existing file that cannot be opened for writing must not be replaced.
bool mayReplace(const char* name) {
    if (!fileExists(name)) return true;
    FILE* file = fopen(name, "rb+");
    if (file == nullptr) return false;
    fclose(file);
    return true;
}

}  // namespace

void saveBytes(SafeSave* save, const void* data, size_t count) {
    if (save->failed || count == 0) return;
    if (fwrite(data, 1, count, save->file) != count) save->failed = true;
}

void saveText(SafeSave* save, const char* text) {
    saveBytes(save, text, strlen(text));
}

void writeFileSafely(const char* name, void (*writeBody)(SafeSave* save)) {
    SafeSave save;
    save.file = nullptr;
    save.failed = false;
    save.tempName[0] = 0;
    if (name[0] == 0 || !mayReplace(name) || !openTempFile(name, &save)) {
        reportError(creationError);
        return;
    }
    writeBody(&save);
    if (fclose(save.file) != 0) save.failed = true;
    if (save.failed || !replaceFile(save.tempName, name)) {
        remove(save.tempName);
        reportError(writingError);
    }
}
