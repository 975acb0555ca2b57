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

void reportError(const char* message) {
    setCursor(helpSecondRow, helpColumn, workPage);
    consoleWrite("%s", message);
    waitForWholeKey();
}

}  // namespace

void saveBytes(SafeSave* save, const void* data, size_t count) {
    if (save->failed || count == 0) return;
    if (fwrite(data, 1, count, save->file) != count) save->failed = true;
}

void saveText(SafeSave* save, const char* text) {
    saveBytes(save, text, strlen(text));
}

bool writeFileSafely(SaveTarget* target, void (*writeBody)(SafeSave* save)) {
    SafeSave save;
    save.failed = false;
    save.tempName[0] = 0;
    save.file = createTempFile(target, save.tempName);
    if (save.file == nullptr) {
        reportFileError(true, target->path, target->path[0] ? fromPlatform : noFileName);
        reportError(creationError);
        return false;
    }
    writeBody(&save);
    if (save.failed) fclose(save.file);
    if (save.failed || !commitTempFile(save.file, save.tempName, target)) {
        discardTempFile(target, save.tempName);
        reportFileError(true, target->path, fromPlatform);
        reportError(writingError);
        return false;
    }
    return true;
}
