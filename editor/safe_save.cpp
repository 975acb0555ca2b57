/*
 * Lends a caller's body writer the temporary file and turns the outcome into true, or into an
 * error message that waits for a key. Write failures gather in one flag, which decides the result
 * when the body returns.
 */
#include "editor/safe_save.h"

#include <string.h>

#include "editor/help_area.h"
#include "editor/layout.h"
#include "editor/screen.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/files.h"

namespace {

constexpr char creationError[] = "ERROR: Creating output file. (Press A key To Continue)";
constexpr char writingError[] = "ERROR: Writing output file. (Press A key To Continue)";

void reportError(const char* message) {
    // The cursor is set again on each pass, so a repeated message lands on itself.
    do {
        setCursor(helpSecondRow, helpColumn, workPage);
        consoleWrite("%s", message);
    } while (!waitForWholeKey());
}

}  // namespace

void saveBytes(SafeSave* save, const void* data, size_t count) {
    if (save->failed || count == 0) return;
    // A short count, say 10 of 16 bytes, sets the flag and nothing here clears it, so a body need
    // not check each call.
    if (fwrite(data, 1, count, save->file) != count) save->failed = true;
}

void saveText(SafeSave* save, const char* text) {
    saveBytes(save, text, strlen(text));
}

void refuseSave(SaveTarget* target) {
    reportFileError(true, target->path, fromPlatform);
    reportError(creationError);
}

bool writeFileSafely(SaveTarget* target, void (*writeBody)(SafeSave* save)) {
    SafeSave save = {nullptr, false};
    const SaveOutcome outcome = saveThroughTempFile(target, [&save, writeBody](FILE* file) {
        save.file = file;
        writeBody(&save);
        return !save.failed;
    });
    if (outcome == saveNotCreated) {
        // An empty path is reported as noFileName, not as the platform's error.
        reportFileError(true, target->path, target->path[0] ? fromPlatform : noFileName);
        reportError(creationError);
        return false;
    }
    if (outcome == saveNotWritten) {
        reportFileError(true, target->path, fromPlatform);
        reportError(writingError);
        return false;
    }
    return true;
}
