// The programs' file operations on DOS. Names are 8.3 names in the editor's
// own character set, as DOS takes them. A save writes GLYMnnnn.TMP beside the
// target; DOS cannot rename over a file, so the old file is renamed aside
// first and deleted only once the new one stands in its place.
#include "platform/files.h"

#include <stdio.h>
#include <string.h>

#include "platform/dos/libc/dos_io.h"
#include "platform/dos/libc/libc.h"

namespace {

constexpr int tempNameTries = 10000;

size_t folderLength(const char* path) {
    size_t length = 0;
    for (size_t i = 0; path[i]; ++i)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':') length = i + 1;
    return length;
}

// A name GLYMnnnn.<extension> beside `path` that names nothing yet.
bool freeNameBeside(const char* path, const char* extension, char* name, size_t bytes) {
    const size_t folder = folderLength(path);
    if (folder + 13 > bytes) return false;
    memcpy(name, path, folder);
    for (int n = 0; n < tempNameTries; ++n) {
        snprintf(name + folder, bytes - folder, "GLYM%04d.%s", n, extension);
        if (dosio::attributes(name) < 0) return true;
    }
    return false;
}

// Whether each part of `path` between its separators (after a drive) is a
// DOS name: 1 to 8 characters, then at most one dot and 3 more, or "." or
// "..". DOS would cut a longer part without a word and name another file.
// (Typed names are 50 characters at most: the counts stay in a byte.)
bool isDosPath(const char* path) {
    if (path[0] != 0 && path[1] == ':') path += 2;
    uint8_t length = 0, dots = 0, extension = 0;
    for (;; ++path) {
        const char c = *path;
        if (c != 0 && c != '\\' && c != '/') {
            if (c == '.')
                ++dots;
            else if (dots != 0)
                ++extension;
            ++length;
            continue;
        }
        const uint8_t base = static_cast<uint8_t>(length - dots - extension);
        const bool dotsOnly = dots == length && length <= 2;
        if (!dotsOnly && (dots > 1 || base == 0 || base > 8 || extension > 3)) return false;
        if (c == 0) return length != 0;
        length = dots = extension = 0;
    }
}

}  // namespace

bool systemFileName(const char* typed, char* name, size_t nameBytes) {
    const size_t length = strlen(typed);
    if (length + 1 > nameBytes || !isDosPath(typed)) return false;
    memcpy(name, typed, length + 1);
    return true;
}

void typedFileName(const char* name, char* typed, size_t typedBytes) {
    snprintf(typed, typedBytes, "%s", name);
}

void findCompletions(const char* typed, CompletionVisitor visit, void* context) {
    // The typed name with "*" after it (and ".*" when its last part has no
    // extension yet): DOS matches either case.
    char pattern[64];
    const size_t folder = folderLength(typed);
    if (strlen(typed) + 5 > sizeof pattern) return;
    snprintf(pattern, sizeof pattern, strchr(typed + folder, '.') ? "%s*" : "%s*.*", typed);
    char completion[64];
    memcpy(completion, typed, folder);
    dosio::FoundName found;
    for (const char* first = pattern; dosio::findName(first, &found); first = nullptr) {
        if (found.name[0] == '.') continue;  // the folder itself and its parent
        snprintf(completion + folder, sizeof completion - folder, found.folder ? "%s\\" : "%s",
                 found.name);
        visit(completion, folder, context);
    }
}

FILE* openFileForReading(const char* name) {
    FILE* file = fopen(name, "rb");
    // A device (CON, AUX, PRN, ...) opens like a file on DOS; it is refused.
    if (file && dosio::isDevice(fileno(file)) != 0) {
        fclose(file);
        return nullptr;
    }
    return file;
}

void findSaveTarget(const char* name, SaveTarget* target) {
    memset(target, 0, sizeof *target);
    target->folder = -1;
    const size_t length = strlen(name);
    if (length == 0 || length + 1 > sizeof target->path) return;
    memcpy(target->path, name, length + 1);
    const int attributes = dosio::attributes(name);
    if (attributes < 0) {
        target->usable = true;
        return;
    }
    target->exists = true;
    target->notAFile = (attributes & dosio::attributeDirectory) != 0;
    target->mode = static_cast<unsigned>(attributes);
    target->usable = (attributes & (dosio::attributeReadOnly | dosio::attributeDirectory)) == 0;
}

FILE* createTempFile(SaveTarget* target, char* tempName) {
    if (!target->usable) return nullptr;
    const size_t folder = folderLength(target->path);
    memcpy(tempName, target->path, folder);
    for (int n = 0; n < tempNameTries; ++n) {
        snprintf(tempName + folder, tempNameBytes - folder, "GLYM%04d.TMP", n);
        const int handle = dosio::createNew(tempName);
        if (handle < 0) continue;
        FILE* file = dosc::fdopen(handle, false);
        if (!file) {
            dosio::close(handle);
            dosio::remove(tempName);
        }
        return file;
    }
    return nullptr;
}

bool commitTempFile(FILE* file, const char* tempName, SaveTarget* target) {
    bool ok = fflush(file) == 0 && dosio::commit(fileno(file)) == 0;
    const long written = dosc::bytesTaken(file);
    if (fclose(file) != 0) ok = false;
    if (!ok || written < 0) return false;
    // A full drive may take the writes without a word (DOSBox on a full
    // host folder does): the file, opened afresh, must hold every byte
    // before the old one is moved aside.
    const int check = dosio::open(tempName, 0);
    if (check < 0) return false;
    const long size = dosio::seek(check, 0, 2);
    dosio::close(check);
    if (size != written) return false;
    if (!target->exists) return dosio::rename(tempName, target->path) == 0;
    char aside[savePathBytes];
    if (!freeNameBeside(target->path, "OLD", aside, sizeof aside)) return false;
    if (dosio::rename(target->path, aside) != 0) return false;
    if (dosio::rename(tempName, target->path) != 0) {
        dosio::rename(aside, target->path);  // the old file goes back in place
        return false;
    }
    dosio::setAttributes(target->path, static_cast<uint16_t>(target->mode));
    dosio::remove(aside);
    return true;
}

void discardTempFile(SaveTarget*, const char* tempName) {
    dosio::remove(tempName);
}

// DOS programs read their own font files and, where the program links in
// a PSF reader (the loader its own, the editor one that runs GLYMPSF.COM),
// PSF1 and PSF2 console fonts; the editor writes them too. A font of another
// tool's format (a gzipped one, a BDF, a PNG sheet, a PSF without the
// reader) is recognised by its first bytes and refused rather than read as
// a font file, and a save to such a name is refused rather than made a font
// file under it.
ForeignFontRead readDosPsf(const char* name, FILE* file, GlyphStore* font, int16_t* height)
    __attribute__((weak));
ForeignFontSave writeDosPsf(const GlyphStore* font, int16_t height, uint32_t* count)
    __attribute__((weak));
void dosPsfPart(uint32_t from, uint8_t* to, uint32_t bytes) __attribute__((weak));

namespace {

struct Signature {
    uint8_t length;
    char bytes[10];
};
constexpr Signature foreignSignatures[] = {
    {2, "\x36\x04"}, {4, "\x72\xB5\x4A\x86"}, {2, "\x1F\x8B"}, {4, "\x89PNG"}, {9, "STARTFONT"},
};
constexpr const char* foreignEndings[] = {".PSF", ".GZ", ".BDF", ".PNG"};

bool endsWithIgnoringCase(const char* name, const char* ending) {
    const size_t length = strlen(name), endLength = strlen(ending);
    if (length < endLength) return false;
    for (size_t i = 0; i < endLength; ++i) {
        char c = name[length - endLength + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != ending[i]) return false;
    }
    return true;
}

}  // namespace

ForeignFontRead readForeignFont(const char* name, GlyphStore* font, int16_t* height) {
    *height = 0;
    FILE* file = openFileForReading(name);
    if (file == nullptr) return foreignFontNone;
    uint8_t start[9] = {};
    const size_t got = fread(start, 1, sizeof start, file);
    if (readDosPsf != nullptr && got >= 2 && (start[0] == 0x36 || start[0] == 0x72)) {
        const ForeignFontRead read = readDosPsf(name, file, font, height);
        if (read != foreignFontNone) {
            fclose(file);
            return read;
        }
    }
    fclose(file);
    for (const Signature& s : foreignSignatures)
        if (got >= s.length && memcmp(start, s.bytes, s.length) == 0) return foreignFontUnusable;
    return foreignFontNone;
}

ForeignFontSave foreignFontBytes(const char* saveName, const GlyphStore* font, int16_t height,
                                 uint32_t* count) {
    if (writeDosPsf != nullptr && endsWithIgnoringCase(saveName, foreignEndings[0]))
        return writeDosPsf(font, height, count);
    for (const char* ending : foreignEndings)
        if (endsWithIgnoringCase(saveName, ending)) return foreignSaveFailed;
    return foreignSaveNone;
}

void foreignFontPart(uint32_t from, uint8_t* to, uint32_t bytes) {
    if (dosPsfPart != nullptr) dosPsfPart(from, to, bytes);
}

void reportFileError(bool, const char*, FileProblem) {}

void reportFileSaved(const char*, const GlyphStore*, int16_t, SavedForm) {}

void offerWholeFont(const GlyphStore*, int16_t) {}

// The user's own files are shown by the Linux build alone: its readers of
// text, ANSI and XBIN art would take more of the program's segment than it
// has to spare. These answers are constant, so that the editor's code that
// shows such a file is left out of the program.
bool shownFilesReadable(const char** why) {
    *why = "Ctrl+O: own files are shown on Linux only";
    return false;
}

bool readShownFile(const char*, char* why, size_t whyBytes) {
    if (whyBytes > 0) why[0] = 0;
    return false;
}

bool keptShownFile(ShownFile*) {
    return false;
}

void dropShownFile() {}

void shownFileCells(uint32_t, uint32_t, int count, ShownCell* cells) {
    for (int k = 0; k < count; ++k) cells[k] = {' ', 0x07};
}
