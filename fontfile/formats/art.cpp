// Text, ANSI art and XBIN art read into lines of text cells.
#include "fontfile/formats/art.h"

#include <algorithm>

#include "fontfile/formats/font.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace fontformats {

namespace {

constexpr uint8_t endOfText = 0x1A;  // DOS's end of file, before a SAUCE record
constexpr uint8_t escape = 0x1B;
constexpr int tabStop = 8;
constexpr int defaultAnsiColumns = 80;

// SAUCE: a 128-byte record at the file's end, "SAUCE" and a version, then
// title, author, group and date; the data type at 94, the file type at 95,
// the first type-specific number (an ANSI's width) at 96, the number of
// comment lines at 104 (a block of "COMNT" and 64 bytes a line before the
// record) and the flags at 105, whose bit 0 asks for iCE colours.
constexpr size_t sauceBytes = 128;
constexpr size_t sauceDataType = 94, sauceFileType = 95, sauceWidth = 96, sauceComments = 104,
                 sauceFlags = 105;
constexpr size_t commentIdBytes = 5, commentLineBytes = 64;
constexpr uint8_t sauceCharacter = 1;  // data type: character art
constexpr uint8_t sauceAnsi = 1, sauceAnsimation = 2;

struct Sauce {
    bool present = false;
    uint8_t dataType = 0, fileType = 0;
    int width = 0;
    bool iceColours = false;
    size_t dataEnd = 0;  // where what the record describes ends
};

Sauce readSauce(std::span<const uint8_t> b) {
    Sauce s;
    s.dataEnd = b.size();
    if (b.size() < sauceBytes) return s;
    const uint8_t* r = b.data() + b.size() - sauceBytes;
    if (!std::equal(r, r + 5, "SAUCE")) return s;
    s.present = true;
    s.dataType = r[sauceDataType];
    s.fileType = r[sauceFileType];
    s.width = r[sauceWidth] | r[sauceWidth + 1] << 8;
    s.iceColours = r[sauceFlags] & 1;
    s.dataEnd = b.size() - sauceBytes;
    const size_t comments = commentIdBytes + commentLineBytes * r[sauceComments];
    if (r[sauceComments] > 0 && s.dataEnd >= comments &&
        std::equal(b.data() + s.dataEnd - comments, b.data() + s.dataEnd - comments + 5, "COMNT"))
        s.dataEnd -= comments;
    return s;
}

bool endsWithIgnoringCase(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), name.end() - ending.size(), [](char e, char n) {
        return e == (n >= 'A' && n <= 'Z' ? static_cast<char>(n - 'A' + 'a') : n);
    });
}

// Lines of cells as they are written, within the bounds.
class Canvas {
  public:
    explicit Canvas(Art& art) : art_(art) {}
    // Cell (line, column) becomes `cell`; false, with `error` set, past a bound.
    bool put(int line, int column, ArtCell cell, std::string* error) {
        if (line >= mostArtLines) {
            *error = "more than " + std::to_string(mostArtLines) + " lines";
            return false;
        }
        if (static_cast<size_t>(line) >= art_.lines.size())
            art_.lines.resize(static_cast<size_t>(line) + 1);
        std::vector<ArtCell>& cells = art_.lines[static_cast<size_t>(line)];
        if (static_cast<size_t>(column) >= cells.size()) {
            const size_t more = static_cast<size_t>(column) + 1 - cells.size();
            if (cellCount_ + more > mostArtCells) {
                *error = "more than " + std::to_string(mostArtCells) + " characters";
                return false;
            }
            cellCount_ += more;
            cells.resize(static_cast<size_t>(column) + 1, blank_);
        }
        cells[static_cast<size_t>(column)] = cell;
        art_.columns = std::max(art_.columns, column + 1);
        return true;
    }
    // A line that exists, though empty: text's blank lines.
    bool reach(int line, std::string* error) {
        if (line >= mostArtLines) {
            *error = "more than " + std::to_string(mostArtLines) + " lines";
            return false;
        }
        if (static_cast<size_t>(line) >= art_.lines.size())
            art_.lines.resize(static_cast<size_t>(line) + 1);
        return true;
    }
    void setBlank(ArtCell blank) { blank_ = blank; }
    void clearFrom(int line, int column) {
        if (static_cast<size_t>(line) >= art_.lines.size()) return;
        std::vector<ArtCell>& cells = art_.lines[static_cast<size_t>(line)];
        if (static_cast<size_t>(column) < cells.size()) {
            cellCount_ -= cells.size() - static_cast<size_t>(column);
            cells.resize(static_cast<size_t>(column));
        }
    }
    // Columns 0 to `column` of the line blank again.
    void clearTo(int line, int column) {
        if (static_cast<size_t>(line) >= art_.lines.size()) return;
        std::vector<ArtCell>& cells = art_.lines[static_cast<size_t>(line)];
        for (size_t k = 0; k < cells.size() && k <= static_cast<size_t>(column); ++k)
            cells[k] = blank_;
    }
    void clearAll() {
        art_.lines.clear();
        cellCount_ = 0;
    }

  private:
    Art& art_;
    size_t cellCount_ = 0;
    ArtCell blank_;
};

// --- text ------------------------------------------------------------------
// Code page 437 bytes, or the characters of valid UTF-8; lines end at LF (a
// CR before it is dropped), tabs go to every eighth column, a line longer
// than the bound goes on in the next, and control bytes show as their code
// page 437 characters.
std::string readText(std::span<const uint8_t> b, Art& art) {
    if (std::find(b.begin(), b.end(), 0) != b.end())
        return "not text, ANSI art or XBIN (it holds NUL bytes)";
    bool utf8 = true, wide = false;
    for (size_t at = 0; at < b.size() && utf8;) {
        char32_t c;
        if (b[at] >= 0x80) wide = true;
        if (!decodeUtf8(b.data(), b.size(), &at, &c)) utf8 = false;
    }
    art.kind = utf8 && wide ? ArtKind::utf8Text : ArtKind::text;
    Canvas canvas(art);
    canvas.setBlank({' ', 0});
    std::string error;
    int line = 0, column = 0;
    size_t at = 0;
    // A byte order mark says UTF-8 and is no character.
    if (utf8 && b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) at = 3;
    while (at < b.size()) {
        char32_t c = b[at];
        if (utf8) {
            decodeUtf8(b.data(), b.size(), &at, &c);
        } else {
            ++at;
            if (c >= 0x80) c = cp437Characters[c];
        }
        if (c == '\n') {
            ++line;
            column = 0;
            if (!canvas.reach(line, &error)) return error;
            continue;
        }
        if (c == '\r') continue;
        if (c == '\t') {
            column = (column / tabStop + 1) * tabStop;
            continue;
        }
        if (c < 0x20 || c == 0x7F) c = cp437Characters[c];
        if (column >= mostArtColumns) {
            ++line;
            column = 0;
        }
        if (!canvas.put(line, column++, {c, 0}, &error)) return error;
    }
    // A last line without its LF is still a line; the LF ending the last adds none.
    if (!art.lines.empty() && art.lines.back().empty()) art.lines.pop_back();
    art.columns = std::max(art.columns, 1);
    return "";
}

// --- ANSI art ----------------------------------------------------------------
// Code page 437 codes drawn at a cursor that wraps at the art's width, and
// the escape sequences ANSI art is made of: ESC [ parameters and a final
// byte, for the colours (m), the cursor's place (H, f, A, B, C, D, s, u) and
// erasing (2J the whole art, K the line's end, start or all of it). LF goes
// to the next line's start, as most ANSI art's CR LF does, so that art saved
// with bare LF line ends shows the same. Other sequences are passed over; one longer than the
// bound ends there.
struct AnsiPen {
    int foreground = 7, background = 0;
    bool bold = false, blink = false, reverse = false;
    uint8_t attribute() const {
        int ink = foreground, paper = background;
        if (reverse) std::swap(ink, paper);
        return static_cast<uint8_t>(ink | (bold ? 8 : 0) | paper << 4 | (blink ? 0x80 : 0));
    }
};

// ANSI's colour numbers (red 1, green 2, blue 4) in the adapter's (blue 1,
// green 2, red 4).
constexpr int adapterColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void setGraphicRendition(AnsiPen& pen, const int* values, int count) {
    if (count == 0) {
        pen = {};
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int v = values[i];
        if (v == 0)
            pen = {};
        else if (v == 1)
            pen.bold = true;
        else if (v == 2 || v == 22)
            pen.bold = false;
        else if (v == 5 || v == 6)
            pen.blink = true;
        else if (v == 25)
            pen.blink = false;
        else if (v == 7)
            pen.reverse = true;
        else if (v == 27)
            pen.reverse = false;
        else if (v >= 30 && v <= 37)
            pen.foreground = adapterColour[v - 30];
        else if (v == 39)
            pen.foreground = 7;
        else if (v >= 40 && v <= 47)
            pen.background = adapterColour[v - 40];
        else if (v == 49)
            pen.background = 0;
        else if (v >= 90 && v <= 97) {
            pen.foreground = adapterColour[v - 90];
            pen.bold = true;
        } else if (v >= 100 && v <= 107) {
            pen.background = adapterColour[v - 100];
            pen.blink = true;
        }
    }
}

std::string readAnsi(std::span<const uint8_t> b, const Sauce& sauce, Art& art) {
    art.kind = ArtKind::ansi;
    const bool described = sauce.present && sauce.dataType == sauceCharacter;
    int width = described && sauce.width > 0 ? sauce.width : defaultAnsiColumns;
    if (width > mostArtColumns)
        return "ANSI art " + std::to_string(width) + " characters wide; at most " +
               std::to_string(mostArtColumns) + " can be shown";
    art.iceColours = described && sauce.iceColours;
    Canvas canvas(art);
    std::string error;
    AnsiPen pen;
    int line = 0, column = 0, savedLine = 0, savedColumn = 0;
    constexpr int mostValues = 16;
    constexpr int largestValue = 9999;
    for (size_t at = 0; at < b.size(); ++at) {
        const uint8_t c = b[at];
        if (c == endOfText) break;
        if (c == '\r') {
            column = 0;
            continue;
        }
        if (c == '\n') {
            ++line;
            column = 0;
            continue;
        }
        if (c == '\t') {
            column = std::min(width - 1, (column / tabStop + 1) * tabStop);
            continue;
        }
        if (c == escape) {
            if (at + 1 >= b.size() || b[at + 1] != '[') continue;
            // The parameters: numbers apart by ';', each at most largestValue.
            int values[mostValues] = {};
            int k = 0;  // the parameter being read
            bool any = false;
            size_t end = at + 2;
            uint8_t final = 0;
            for (; end < b.size() && end - at < longestEscape; ++end) {
                const uint8_t p = b[end];
                if (p >= '0' && p <= '9') {
                    if (k < mostValues)
                        values[k] = std::min(largestValue, values[k] * 10 + (p - '0'));
                    any = true;
                } else if (p == ';') {
                    ++k;
                    any = true;
                } else if (p >= 0x40 && p <= 0x7E) {
                    final = p;
                    break;
                } else if (p < 0x20 || p > 0x3F) {
                    break;  // no byte of a sequence: the sequence ends unfinished
                }
            }
            if (final == 0) {
                // Unfinished or too long: passed over up to where it stopped.
                at = end - 1;
                continue;
            }
            at = end;
            const int count = any ? std::min(k + 1, mostValues) : 0;
            const int n = count > 0 && values[0] > 0 ? values[0] : 1;
            switch (final) {
                case 'm':
                    setGraphicRendition(pen, values, count);
                    break;
                case 'H':
                case 'f':
                    line = std::min(mostArtLines, (count > 0 && values[0] > 0 ? values[0] : 1) - 1);
                    column = std::min(width - 1, (count > 1 && values[1] > 0 ? values[1] : 1) - 1);
                    break;
                case 'A':
                    line = std::max(0, line - n);
                    break;
                case 'B':
                    line = std::min(mostArtLines, line + n);
                    break;
                case 'C':
                    column = std::min(width - 1, column + n);
                    break;
                case 'D':
                    column = std::max(0, std::min(column, width - 1) - n);
                    break;
                case 's':
                    savedLine = line;
                    savedColumn = column;
                    break;
                case 'u':
                    line = savedLine;
                    column = savedColumn;
                    break;
                case 'J':
                    if (count > 0 && values[0] == 2) {
                        canvas.clearAll();
                        line = column = 0;
                    }
                    break;
                case 'K':  // to the line's end, from its start, or all of it
                    if (count == 0 || values[0] == 0)
                        canvas.clearFrom(line, column);
                    else if (values[0] == 1)
                        canvas.clearTo(line, column);
                    else if (values[0] == 2)
                        canvas.clearFrom(line, 0);
                    break;
                default:
                    break;
            }
            continue;
        }
        if (column >= width) {
            ++line;
            column = 0;
        }
        if (!canvas.put(line, column++, {c, pen.attribute()}, &error)) return error;
    }
    art.columns = width;
    return "";
}

// --- XBIN --------------------------------------------------------------------
constexpr size_t xbinHeaderBytes = 11;
constexpr uint8_t xbinNonBlink = 0x08;

std::string readXbinArt(std::span<const uint8_t> b, Art& art) {
    art.kind = ArtKind::xbin;
    XbinLayout x;
    std::string error = xbinLayout(b, &x);
    if (!error.empty()) return error;
    if (x.columns == 0 || x.rows == 0) return "this XBIN holds no image";
    if (x.columns > mostArtColumns)
        return "XBIN art " + std::to_string(x.columns) + " characters wide; at most " +
               std::to_string(mostArtColumns) + " can be shown";
    if (static_cast<size_t>(x.columns) * static_cast<size_t>(x.rows) > mostArtCells)
        return "XBIN art of " + std::to_string(x.columns) + " x " + std::to_string(x.rows) +
               " characters: more than " + std::to_string(mostArtCells);
    art.columns = x.columns;
    art.iceColours = b[10] & xbinNonBlink;
    art.glyphs512 = x.glyphs > glyphCount;
    art.palette = x.palette;
    if (x.palette)
        for (size_t i = 0; i < art.colours.size(); ++i)
            art.colours[i] = b[xbinHeaderBytes + i] & 0x3F;
    art.lines.assign(static_cast<size_t>(x.rows),
                     std::vector<ArtCell>(static_cast<size_t>(x.columns)));
    const size_t cells = static_cast<size_t>(x.columns) * x.rows;
    size_t at = x.fontAt + x.fontBytes, done = 0;
    auto put = [&](uint8_t character, uint8_t attribute) {
        art.lines[done / x.columns][done % x.columns] = {character, attribute};
        ++done;
    };
    if (!x.compressed) {
        while (done < cells) {
            put(b[at], b[at + 1]);
            at += 2;
        }
        return "";
    }
    // Runs: a byte whose bits 7-6 say what repeats (nothing, the character,
    // the attribute, both) and bits 5-0 the count less one, then what the
    // run holds. xbinLayout has checked that they are all there.
    while (done < cells) {
        const uint8_t kind = b[at] >> 6;
        const size_t count = std::min<size_t>((b[at] & 0x3F) + 1u, cells - done);
        ++at;
        switch (kind) {
            case 0:
                for (size_t i = 0; i < count; ++i, at += 2) put(b[at], b[at + 1]);
                break;
            case 1:
                for (size_t i = 0; i < count; ++i) put(b[at], b[at + 1 + i]);
                at += 1 + count;
                break;
            case 2:
                for (size_t i = 0; i < count; ++i) put(b[at + 1 + i], b[at]);
                at += 1 + count;
                break;
            default:
                for (size_t i = 0; i < count; ++i) put(b[at], b[at + 1]);
                at += 2;
                break;
        }
    }
    return "";
}

}  // namespace

ArtRead readArt(std::span<const uint8_t> bytes, std::string_view name) {
    ArtRead read;
    if (bytes.size() > mostArtBytes) {
        read.error = "larger than 4 MB";
        return read;
    }
    if (bytes.size() >= 5 && std::equal(bytes.begin(), bytes.begin() + 5, "XBIN\x1A")) {
        read.error = readXbinArt(bytes, read.art);
        return read;
    }
    const Sauce sauce = readSauce(bytes);
    std::span<const uint8_t> data = bytes.first(sauce.dataEnd);
    const bool ansi = endsWithIgnoringCase(name, ".ans") ||
                      (sauce.present && sauce.dataType == sauceCharacter &&
                       (sauce.fileType == sauceAnsi || sauce.fileType == sauceAnsimation));
    if (ansi) {
        read.error = readAnsi(data, sauce, read.art);
        return read;
    }
    // Text ends at DOS's end-of-file byte where one comes.
    data = data.first(
        static_cast<size_t>(std::find(data.begin(), data.end(), endOfText) - data.begin()));
    read.error = readText(data, read.art);
    return read;
}

}  // namespace fontformats
