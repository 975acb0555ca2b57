// The user's own file for the preview (Ctrl+O): read whole, within the art
// readers' bound, through the readers of text, ANSI art and XBIN art, and
// kept as lines of cells until another file replaces it.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <optional>
#include <string>
#include <vector>

#include "fontfile/formats/art.h"
#include "platform/files.h"
#include "platform/host/files/whole_file.h"

namespace {

// The one file that the functions below share: filled only by a read that succeeds, empty before
// that and after a failed read or a drop.
std::optional<fontformats::Art>& kept() {
    static std::optional<fontformats::Art> art;
    return art;
}

// Cuts a reason that is too long to `whyBytes` - 1 characters and a closing zero; a buffer of size
// 0 is left untouched.
void say(char* why, size_t whyBytes, const std::string& text) {
    if (whyBytes == 0) return;
    snprintf(why, whyBytes, "%s", text.c_str());
}

}  // namespace

bool shownFilesReadable(const char** why) {
    *why = "";
    return true;
}

bool readShownFile(const char* name, char* why, size_t whyBytes) {
    // The old file goes before the new one is opened, so any failure below leaves nothing kept.
    kept().reset();
    FILE* file = openFileForReading(name);
    if (file == nullptr) {
        // An errno of 0 would give the text for success, so ENOENT stands in.
        say(why, whyBytes, strerror(errno != 0 ? errno : ENOENT));
        return false;
    }
    std::vector<uint8_t> bytes;
    const host::Failure failed = host::readWholeFile(file, fontformats::mostArtBytes, &bytes);
    // Closed before the result is looked at, so the failure path needs no close of its own.
    fclose(file);
    if (failed) {
        say(why, whyBytes, failed->reason);
        return false;
    }
    fontformats::ArtRead read = fontformats::readArt(bytes, name);
    if (!read.error.empty()) {
        say(why, whyBytes, read.error);
        return false;
    }
    kept() = std::move(read.art);
    return true;
}

// With nothing kept, `file` is left as it was.
bool keptShownFile(ShownFile* file) {
    if (!kept()) return false;
    const fontformats::Art& art = *kept();
    file->kind = art.kind == fontformats::ArtKind::utf8Text ? shownUtf8Text
                 : art.kind == fontformats::ArtKind::ansi   ? shownAnsiArt
                 : art.kind == fontformats::ArtKind::xbin   ? shownXbinArt
                                                            : shownText;
    file->columns = static_cast<uint32_t>(art.columns);
    file->lines = static_cast<uint32_t>(art.lines.size());
    file->iceColours = art.iceColours;
    file->glyphs512 = art.glyphs512;
    file->palette = art.palette;
    // The size comes from the target, so `art.colours` must hold at least that many bytes.
    memcpy(file->colours, art.colours.data(), sizeof file->colours);
    return true;
}

void dropShownFile() {
    kept().reset();
}

void shownFileCells(uint32_t line, uint32_t column, int count, ShownCell* cells) {
    const bool text = !kept() || kept()->kind == fontformats::ArtKind::text ||
                      kept()->kind == fontformats::ArtKind::utf8Text;
    const ShownCell blank = {' ', static_cast<uint8_t>(text ? 0 : 0x07)};
    // Blanks go in first, so cells past the line's end or the last line are set too: at column 78
    // of an 80-cell line, a `count` of 5 gets two cells and three blanks.
    for (int k = 0; k < count; ++k) cells[k] = blank;
    if (!kept() || line >= kept()->lines.size()) return;
    const std::vector<fontformats::ArtCell>& cellsOfLine = kept()->lines[line];
    for (int k = 0; k < count && column + static_cast<uint32_t>(k) < cellsOfLine.size(); ++k) {
        const fontformats::ArtCell& cell = cellsOfLine[column + static_cast<uint32_t>(k)];
        cells[k] = {static_cast<uint32_t>(cell.code), cell.attribute};
    }
}
