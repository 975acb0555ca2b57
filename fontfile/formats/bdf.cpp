// X's Bitmap Distribution Format, version 2.1. Read: any font whose cell is
// at most 8 pixels wide and 1 to 32 rows high, each glyph placed at its
// bounding box; by Unicode character when the font is ISO10646, by its
// encoding otherwise. Written: the whole 8 x H cell for each glyph, encoded
// by Unicode character, so X shows the characters the glyphs stand for.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "fontfile/formats/font.h"
#include "text/cp437.h"

namespace fontformats {

namespace {

// Offsets beyond this are no font's.
constexpr long farthestOffset = 1024;

class Lines {
  public:
    explicit Lines(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // The next line without its line end; false at the end of the file.
    bool next(std::string_view* line) {
        if (at_ >= bytes_.size()) return false;
        start_ = at_;
        const char* start = reinterpret_cast<const char*>(bytes_.data()) + at_;
        size_t length = 0;
        while (at_ + length < bytes_.size() && start[length] != '\n') ++length;
        at_ += length + 1;
        ++number_;
        if (length > 0 && start[length - 1] == '\r') --length;
        *line = std::string_view(start, length);
        return true;
    }
    long number() const { return number_; }
    // Where the last line starts, and where the next one does.
    size_t start() const { return start_; }
    size_t end() const { return std::min(at_, bytes_.size()); }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0, start_ = 0;
    long number_ = 0;
};

// Splits at white space and returns views into the line; a blank line gives an empty list.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> list;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) list.push_back(line.substr(start, i - start));
    }
    return list;
}

// The whole word must be a decimal number that fits a long, so "12a" and "+5" are refused. For
// "12a" *value has become 12 all the same, so callers go by the result alone.
bool number(std::string_view word, long* value) {
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), *value);
    return error == std::errc() && end == word.data() + word.size();
}

// The words after the keyword as numbers; false unless there are `count` of them.
bool numbers(const std::vector<std::string_view>& w, size_t count, long* values) {
    // Extra words after the wanted ones are ignored.
    if (w.size() < count + 1) return false;
    for (size_t i = 0; i < count; ++i)
        if (!number(w[i + 1], &values[i])) return false;
    return true;
}

// Takes off one pair of outer quotes and puts the text in capitals, so "iso10646" and ISO10646
// compare equal.
std::string unquoted(std::string_view line, std::string_view keyword) {
    std::string_view rest = line.substr(keyword.size());
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        rest = rest.substr(1, rest.size() - 2);
    std::string text;
    for (char c : rest) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct BdfGlyph {
    std::string name;
    long encoding = -1;
    long bbx[4] = {0, 0, 0, 0};  // width, height, x offset, y offset
    bool hasBbx = false;
    std::vector<uint8_t> rows;
    size_t start = 0, bitmapAt = 0, end = 0;  // where STARTCHAR, the rows and the next line begin
};

// "uni0041_030A": the glyph of a sequence, as this writer names it (the
// glyph-name convention for several characters).
bool sequenceFromName(std::string_view name, std::u32string* sequence) {
    if (name.size() < 3 || name.substr(0, 3) != "uni") return false;
    sequence->clear();
    size_t at = 3;
    while (at < name.size()) {
        size_t end = name.find('_', at);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(at, end - at);
        unsigned long value = 0;
        // Each part is 4 to 6 hexadecimal digits, at most 10FFFF. "uni0041_030A" gives the two
        // characters 0041 and 030A.
        if (part.size() < 4 || part.size() > 6) return false;
        auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value, 16);
        if (error != std::errc() || stop != part.data() + part.size() || value > 0x10FFFF)
            return false;
        *sequence += static_cast<char32_t>(value);
        at = end + 1;
    }
    // A name with one character is no sequence, so "uni0041" gives false.
    return sequence->size() > 1;
}

// The glyph's rows in a cell of `height` rows whose left edge is at `boxX`
// and baseline `ascent` rows down.
GlyphRows cellRows(const BdfGlyph& g, long boxX, long ascent, int height) {
    GlyphRows rows{};
    const long shift = g.bbx[2] - boxX;
    for (long i = 0; i < g.bbx[1] && i < static_cast<long>(g.rows.size()); ++i) {
        const long row = ascent - (g.bbx[3] + g.bbx[1]) + i;
        if (row < 0 || row >= height) continue;
        const unsigned bits = g.rows[i] & (0xFF00u >> g.bbx[0]);
        rows[row] = static_cast<uint8_t>(shift >= 8 || shift <= -8 ? 0
                                         : shift >= 0              ? bits >> shift
                                                                   : bits << -shift);
    }
    return rows;
}

// What a glyph entry of a Unicode font names: its encoding, or the sequence
// its name spells; empty for neither.
std::u32string entryCharacter(const BdfGlyph& g) {
    std::u32string sequence;
    if (g.encoding >= 0 && g.encoding <= 0x10FFFF)
        return std::u32string(1, static_cast<char32_t>(g.encoding));
    if (g.encoding < 0 && sequenceFromName(g.name, &sequence)) return sequence;
    return {};
}

// What the lines of a BDF file give up to ENDFONT: the header's properties
// and the glyph entries with where they lie in the file, and the entry
// being read.
struct BdfScan {
    long box[4] = {0, 0, 0, 0};
    bool hasBox = false;
    long ascent = 0, descent = 0;
    bool hasAscent = false, hasDescent = false;
    bool unicode = false;
    std::string registry, encoding;
    std::vector<BdfGlyph> glyphs;
    size_t headerEnd = 0;  // past the CHARS line
    BdfGlyph glyph;
    bool inChar = false, inBitmap = false;
};

// The steps below give what is wrong with a line (for "line N: ..."), or
// nothing.
using Refusal = std::optional<std::string>;

// A line of the bitmap of the entry being read: a row, or its ENDCHAR.
Refusal takeBitmapLine(BdfScan& s, std::string_view key, const Lines& lines) {
    BdfGlyph& glyph = s.glyph;
    if (key == "ENDCHAR") {
        if (static_cast<long>(glyph.rows.size()) != glyph.bbx[1])
            return "the bitmap has " + std::to_string(glyph.rows.size()) + " rows, BBX says " +
                   std::to_string(glyph.bbx[1]);
        glyph.end = lines.end();
        s.glyphs.push_back(glyph);
        s.inChar = s.inBitmap = false;
        return std::nullopt;
    }
    if (static_cast<long>(glyph.rows.size()) >= glyph.bbx[1])
        return "the bitmap has more rows than BBX says";
    if (key.size() < 2 || hexDigit(key[0]) < 0 || hexDigit(key[1]) < 0)
        return "a bitmap row is not hexadecimal";
    glyph.rows.push_back(static_cast<uint8_t>(hexDigit(key[0]) << 4 | hexDigit(key[1])));
    return std::nullopt;
}

// A line of the entry being read before its bitmap: its encoding, its box,
// the start of its bitmap.
Refusal takeGlyphLine(BdfScan& s, const std::vector<std::string_view>& w, const Lines& lines) {
    BdfGlyph& glyph = s.glyph;
    const std::string_view key = w[0];
    if (key == "ENCODING") {
        if (!numbers(w, 1, &glyph.encoding)) return "ENCODING needs a number";
        // "ENCODING -1 n": not in the standard encoding; n is the font's own code.
        long own;
        if (glyph.encoding == -1 && w.size() > 2 && number(w[2], &own) && !s.unicode)
            glyph.encoding = own;
    } else if (key == "BBX") {
        if (!numbers(w, 4, glyph.bbx)) return "BBX needs four numbers";
        if (glyph.bbx[0] > glyphWidth)
            return "glyphs are " + std::to_string(glyph.bbx[0]) +
                   " pixels wide; only 8 can be used";
        if (glyph.bbx[0] < 0 || glyph.bbx[1] < 0 || glyph.bbx[1] > maxHeight ||
            glyph.bbx[2] < -farthestOffset || glyph.bbx[2] > farthestOffset ||
            glyph.bbx[3] < -farthestOffset || glyph.bbx[3] > farthestOffset)
            return "BBX " + std::to_string(glyph.bbx[0]) + " " + std::to_string(glyph.bbx[1]) +
                   " is no glyph of an 8 x 32 cell";
        glyph.hasBbx = true;
    } else if (key == "BITMAP") {
        if (!glyph.hasBbx) return "BITMAP before BBX";
        glyph.bitmapAt = lines.end();
        s.inBitmap = true;
    }
    return std::nullopt;
}

// A line of the header (or between entries): the font's box, ascent,
// descent, character set and glyph count, or the start of an entry. A box
// too wide says its shape in `result`.
Refusal takeHeaderLine(BdfScan& s, const std::vector<std::string_view>& w, std::string_view line,
                       const Lines& lines, ReadResult& result) {
    const std::string_view key = w[0];
    long* box = s.box;
    if (key == "STARTCHAR") {
        if (!s.hasBox) return "STARTCHAR before FONTBOUNDINGBOX";
        if (s.glyphs.size() >= mostGlyphs) return "too many glyphs";
        s.glyph = BdfGlyph{};
        s.glyph.start = lines.start();
        if (w.size() > 1) s.glyph.name = std::string(w[1]);
        s.inChar = true;
        return std::nullopt;
    }
    // The font's facts come from its header alone: lines between the entries
    // (a second header among them) are kept as they came and change nothing,
    // as a save writes the header back as it came.
    if (!s.glyphs.empty()) return std::nullopt;
    if (key == "FONTBOUNDINGBOX") {
        if (!numbers(w, 4, box)) return "FONTBOUNDINGBOX needs four numbers";
        if (box[0] > glyphWidth) {
            result.info.width = box[0];
            result.info.height = box[1];
            result.shapeRefused = true;
            return "glyphs are " + std::to_string(box[0]) + " pixels wide; only 8 can be used";
        }
        if (box[0] < 1 || box[1] < 1 || box[1] > maxHeight || box[2] < -farthestOffset ||
            box[2] > farthestOffset || box[3] < -farthestOffset || box[3] > farthestOffset)
            return "FONTBOUNDINGBOX " + std::to_string(box[0]) + " " + std::to_string(box[1]) +
                   " is no 8 x 1 to 32 cell";
        s.hasBox = true;
    } else if (key == "FONT_ASCENT") {
        // Numbers no cell has are not taken: they could only overflow.
        s.hasAscent = numbers(w, 1, &s.ascent) && s.ascent >= 0 && s.ascent <= farthestOffset;
    } else if (key == "FONT_DESCENT") {
        s.hasDescent = numbers(w, 1, &s.descent) && s.descent >= 0 && s.descent <= farthestOffset;
    } else if (key == "CHARSET_REGISTRY") {
        s.registry = unquoted(line, key);
        s.unicode = s.registry == "ISO10646";
    } else if (key == "CHARSET_ENCODING") {
        s.encoding = unquoted(line, key);
    } else if (key == "CHARS") {
        long count;
        if (!numbers(w, 1, &count) || count < 0 || count > static_cast<long>(mostGlyphs))
            return "CHARS " + std::string(w.size() > 1 ? w[1] : "") + " is no glyph count";
        s.headerEnd = lines.end();
    }
    return std::nullopt;
}

// Reads the file's lines up to ENDFONT into `s`, and its version into
// result.info; false with result.error ("line N: ...") where a line is
// wrong or the font ends early.
bool scanBdf(std::span<const uint8_t> bytes, BdfScan& s, ReadResult& result) {
    Lines lines(bytes);
    std::string_view line;
    auto fail = [&](const std::string& what) {
        result.error = "line " + std::to_string(lines.number()) + ": " + what;
        return false;
    };
    if (!lines.next(&line) || words(line).empty() || words(line)[0] != "STARTFONT")
        return fail("not a BDF font (no STARTFONT)");
    result.info.format = "BDF";
    if (words(line).size() > 1) result.info.format += " " + std::string(words(line)[1]);
    while (lines.next(&line)) {
        const auto w = words(line);
        if (w.empty()) continue;
        Refusal refused;
        if (s.inBitmap) {
            refused = takeBitmapLine(s, w[0], lines);
        } else if (w[0] == "ENDFONT") {
            return true;
        } else if (s.inChar) {
            refused = takeGlyphLine(s, w, lines);
        } else {
            refused = takeHeaderLine(s, w, line, lines, result);
        }
        if (refused) return fail(*refused);
    }
    return fail("the font ends before ENDFONT");
}

// The cell's height: the font's ascent and descent where it gives them, else
// its bounding box (which `s` then takes as its ascent and descent); false
// with result.error when the font has no glyphs or no height that can be used.
bool cellHeight(BdfScan& s, ReadResult& result, int* height) {
    if (s.glyphs.empty()) {
        result.error = "the font has no glyphs";
        return false;
    }
    if (!s.hasAscent || !s.hasDescent || s.ascent < 0 || s.descent < 0 ||
        s.ascent + s.descent < 1 || s.ascent + s.descent > maxHeight) {
        s.ascent = s.box[1] + s.box[3];
        s.descent = -s.box[3];
    }
    *height = static_cast<int>(s.ascent + s.descent);
    if (*height < 1 || *height > maxHeight) {
        result.error = "glyphs of " + std::to_string(*height) + " rows; 1 to 32 can be used";
        result.info.height = *height;
        result.shapeRefused = true;
        return false;
    }
    return true;
}

// The glyphs in the cell into result.font, by Unicode character or by
// encoding, with the file's lines kept beside the glyph each entry went
// into; false with result.error when the characters are more than the font
// can hold.
bool takeGlyphs(std::span<const uint8_t> bytes, const BdfScan& s, int height, ReadResult& result) {
    result.font.height = height;
    result.info.width = s.box[0];
    result.info.height = height;
    result.info.unicodeTable = s.unicode;

    Font& font = result.font;
    font.table = s.unicode ? Table::unicode : Table::none;
    font.glyphs.reserve(s.glyphs.size());
    TableReader table;
    if (!s.unicode && !s.registry.empty()) font.registry = s.registry + "-" + s.encoding;
    FontSource& source = font.source;
    source.format = Format::bdf;
    source.bdfUnicode = s.unicode;
    source.bdfHeight = height;
    source.bdfAscent = static_cast<int>(s.ascent);
    source.bdfBoxX = s.box[2];
    const size_t headerEnd = s.headerEnd == 0 ? s.glyphs[0].start : s.headerEnd;
    source.bdfHeader.assign(bytes.begin(), bytes.begin() + headerEnd);
    size_t entryStart = headerEnd;
    for (const BdfGlyph& g : s.glyphs) {
        Glyph taken;
        taken.rows = cellRows(g, s.box[2], s.ascent, height);
        const BdfEntry entry{std::string(bytes.begin() + entryStart, bytes.begin() + g.bitmapAt),
                             std::string(bytes.begin() + g.bitmapAt, bytes.begin() + g.end)};
        entryStart = g.end;
        if (!s.unicode) {
            taken.code = g.encoding;
            font.glyphs.push_back(std::move(taken));
            source.bdfEntries.push_back({entry});
            continue;
        }
        std::u32string character = entryCharacter(g);
        // One bitmap listed for several characters in a row is one glyph.
        if (font.glyphs.empty() || character.empty() || font.glyphs.back().characters.empty() ||
            font.glyphs.back().rows != taken.rows) {
            font.glyphs.push_back(std::move(taken));
            source.bdfEntries.push_back({entry});
            table.startGlyph(font.glyphs.size() - 1, &font.glyphs.back().characters);
        } else {
            source.bdfEntries.back().push_back(entry);
        }
        if (!table.add(std::move(character), &result.error)) return false;
    }
    source.bdfTail.assign(bytes.begin() + entryStart, bytes.end());
    return true;
}

}  // namespace

ReadResult readBdf(std::span<const uint8_t> bytes) {
    ReadResult result;
    BdfScan scan;
    int height = 0;
    if (!scanBdf(bytes, scan, result) || !cellHeight(scan, result, &height) ||
        !takeGlyphs(bytes, scan, height, result))
        return result;
    result.info.glyphCount = static_cast<int>(result.font.glyphs.size());
    result.info.cp437Provided = cp437View(result.font, Cp437Way::asStored).provided();
    return result;
}

namespace {

void line(std::string& out, std::string_view text, std::string_view end = "\n") {
    out += text;
    out += end;
}

// A name fit for the family field of an X font name: letters, digits, blanks.
std::string familyName(std::string_view name) {
    // Hyphens separate the fields of an X font name, so one inside the family would shift all that
    // follow: "My-Font" becomes "MyFont".
    std::string family;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ') family += c;
    return family.empty() ? "Glymora" : family;
}

// How this writer gives a glyph entry of its own: the SWIDTH, DWIDTH and BBX
// lines and the line end.
struct EntryForm {
    std::string swidth, dwidth, bbx, end = "\n";
};

void putBitmap(std::string& out, const GlyphRows& rows, int height, std::string_view end) {
    char text[8];
    for (int r = 0; r < height; ++r) {
        std::snprintf(text, sizeof text, "%02X", rows[r]);
        line(out, text, end);
    }
    line(out, "ENDCHAR", end);
}

void putEntry(std::string& out, const EntryForm& form, std::string_view name, long encoding,
              const GlyphRows& rows, int height) {
    line(out, "STARTCHAR " + std::string(name), form.end);
    line(out, "ENCODING " + std::to_string(encoding), form.end);
    line(out, form.swidth, form.end);
    line(out, form.dwidth, form.end);
    line(out, form.bbx, form.end);
    line(out, "BITMAP", form.end);
    putBitmap(out, rows, height, form.end);
}

std::string entryName(const std::u32string& character) {
    std::string name = "uni";
    char text[16];
    for (size_t k = 0; k < character.size(); ++k) {
        std::snprintf(text, sizeof text, "%s%04X", k ? "_" : "",
                      static_cast<unsigned>(character[k]));
        name += text;
    }
    return name;
}

std::string glyphName(size_t index) {
    return "glyph" + std::to_string(index);
}

// Calls `take(line, end)` for each line of `text`, its line end apart.
template <typename Take>
void eachLine(std::string_view text, Take take) {
    while (!text.empty()) {
        size_t length = text.find('\n');
        length = length == std::string_view::npos ? text.size() : length + 1;
        std::string_view whole = text.substr(0, length), end;
        text.remove_prefix(length);
        const size_t body = whole.size() - (whole.ends_with("\r\n") ? 2 : whole.ends_with('\n'));
        end = whole.substr(body);
        take(whole.substr(0, body), end);
    }
}

// A kept entry read again: its name, encoding, BBX and rows, as the reader took them.
BdfGlyph parseEntry(const BdfEntry& entry, bool unicode) {
    BdfGlyph g;
    bool started = false;
    eachLine(entry.head, [&](std::string_view text, std::string_view) {
        const auto w = words(text);
        if (w.empty()) return;
        if (w[0] == "STARTCHAR") {
            g = BdfGlyph{};
            if (w.size() > 1) g.name = std::string(w[1]);
            started = true;
        } else if (started && w[0] == "ENCODING" && numbers(w, 1, &g.encoding)) {
            long own;
            if (g.encoding == -1 && w.size() > 2 && number(w[2], &own) && !unicode)
                g.encoding = own;
        } else if (started && w[0] == "BBX") {
            // Only a box the reader takes: anything else is drawn anew.
            g.hasBbx = numbers(w, 4, g.bbx) && g.bbx[0] >= 0 && g.bbx[0] <= glyphWidth &&
                       g.bbx[1] >= 0 && g.bbx[1] <= maxHeight &&
                       std::abs(g.bbx[2]) <= farthestOffset && std::abs(g.bbx[3]) <= farthestOffset;
        }
    });
    eachLine(entry.bitmap, [&](std::string_view text, std::string_view) {
        const auto w = words(text);
        if (w.empty() || w[0] == "ENDCHAR" || w[0].size() < 2) return;
        const int high = hexDigit(w[0][0]), low = hexDigit(w[0][1]);
        if (high >= 0 && low >= 0) g.rows.push_back(static_cast<uint8_t>(high << 4 | low));
    });
    return g;
}

// Writes a font read from a BDF file with that file's lines: the header and
// every glyph entry as they came, where the glyph's rows are still those the
// entry gives; a changed glyph keeps its entry's lines but for BBX and the
// bitmap, made anew for the whole cell. Entries go with the characters a glyph
// still has; characters it was given and glyphs that were added get entries
// of this writer's own. False, writing nothing, when the font no longer
// fits the file's encoding.
bool writeAsRead(const Font& font, std::vector<uint8_t>& out) {
    const FontSource& source = font.source;
    const bool unicode = font.table == Table::unicode;
    if (source.format != Format::bdf || source.bdfUnicode != unicode ||
        (!unicode && font.table != Table::none) || source.bdfHeight < 1)
        return false;
    const int h = font.height;
    const bool sameCell = h == source.bdfHeight;
    // A new height keeps the rows under the top of the cell: the baseline
    // stays where it was while the cell reaches it.
    const int ascent = sameCell ? source.bdfAscent : std::clamp(source.bdfAscent, 0, h);
    const int descent = h - ascent;
    std::string end = "\n";
    eachLine(source.bdfHeader.substr(0, source.bdfHeader.find('\n') + 1),
             [&](std::string_view, std::string_view e) { end = e.empty() ? "\n" : e; });
    EntryForm form;
    form.end = end;
    form.bbx = "BBX 8 " + std::to_string(h) + " " + std::to_string(source.bdfBoxX) + " " +
               std::to_string(-descent);
    // New entries take the widths the file gives its glyphs.
    size_t keptEntries = 0;
    for (const std::vector<BdfEntry>& entries : source.bdfEntries) {
        keptEntries += entries.size();
        for (const BdfEntry& entry : entries)
            if (form.swidth.empty() || form.dwidth.empty())
                eachLine(entry.head, [&](std::string_view text, std::string_view) {
                    const auto w = words(text);
                    if (w.empty()) return;
                    if (w[0] == "SWIDTH" && form.swidth.empty()) form.swidth = text;
                    if (w[0] == "DWIDTH" && form.dwidth.empty()) form.dwidth = text;
                });
    }
    if (form.swidth.empty())
        form.swidth = "SWIDTH " + std::to_string((glyphWidth * 1000 + h / 2) / h) + " 0";
    if (form.dwidth.empty()) form.dwidth = "DWIDTH 8 0";

    std::string body;
    size_t written = 0;
    static const std::vector<BdfEntry> none;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const Glyph& glyph = font.glyphs[i];
        const std::vector<BdfEntry>& entries =
            i < source.bdfEntries.size() ? source.bdfEntries[i] : none;
        std::vector<std::u32string> left =
            unicode ? glyph.characters : std::vector<std::u32string>{};
        const size_t before = written;
        for (const BdfEntry& entry : entries) {
            const BdfGlyph kept = parseEntry(entry, unicode);
            if (unicode) {
                // An entry stays for a character the glyph still has (once for
                // each time it has it), an entry of none while it has none.
                const std::u32string character = entryCharacter(kept);
                const auto still = std::find(left.begin(), left.end(), character);
                if (character.empty() ? !glyph.characters.empty() : still == left.end()) continue;
                if (!character.empty()) left.erase(still);
            } else if (kept.encoding != glyph.code) {
                continue;
            }
            ++written;
            if (sameCell && kept.hasBbx &&
                cellRows(kept, source.bdfBoxX, ascent, h) == glyph.rows) {
                body += entry.head;
                body += entry.bitmap;
                continue;
            }
            eachLine(entry.head, [&](std::string_view text, std::string_view e) {
                const auto w = words(text);
                line(body, !w.empty() && w[0] == "BBX" ? std::string_view(form.bbx) : text, e);
            });
            putBitmap(body, glyph.rows, h, end);
        }
        for (const std::u32string& c : left) {
            putEntry(body, form, entryName(c), c.size() == 1 ? static_cast<long>(c[0]) : -1,
                     glyph.rows, h);
            ++written;
        }
        if (written == before) {
            putEntry(body, form, glyphName(i), unicode ? -1 : glyph.code, glyph.rows, h);
            ++written;
        }
    }

    std::string file;
    eachLine(source.bdfHeader, [&](std::string_view text, std::string_view e) {
        const auto w = words(text);
        const std::string_view key = w.empty() ? std::string_view() : w[0];
        if (key == "CHARS" && written != keptEntries)
            line(file, "CHARS " + std::to_string(written), e);
        else if (key == "FONTBOUNDINGBOX" && !sameCell && w.size() > 3)
            line(file,
                 "FONTBOUNDINGBOX " + std::string(w[1]) + " " + std::to_string(h) + " " +
                     std::string(w[3]) + " " + std::to_string(-descent),
                 e);
        else if (key == "FONT_ASCENT" && !sameCell)
            line(file, "FONT_ASCENT " + std::to_string(ascent), e);
        else if (key == "FONT_DESCENT" && !sameCell)
            line(file, "FONT_DESCENT " + std::to_string(descent), e);
        else
            line(file, text, e);
    });
    file += body;
    file += source.bdfTail;
    out.assign(file.begin(), file.end());
    return true;
}

}  // namespace

void writeBdf(const Font& font, std::string_view name, std::vector<uint8_t>& out) {
    out.clear();
    if (writeAsRead(font, out)) return;
    const int h = font.height;
    const int descent = h / 4;
    const int ascent = h - descent;
    const std::string family = familyName(name);
    // A font in codes of its own keeps them and their registry; any other is
    // written in Unicode.
    bool ownCodes = font.table == Table::none && !font.registry.empty();
    for (const Glyph& g : font.glyphs)
        ownCodes = ownCodes || (font.table == Table::none && g.code >= 0);
    std::string registry = "ISO10646", encoding = "1";
    if (ownCodes) {
        const size_t dash = font.registry.rfind('-');
        registry = font.registry.substr(0, dash);
        encoding = dash == std::string::npos ? "" : font.registry.substr(dash + 1);
    }
    // Each glyph once for every character it shows: a name and an encoding.
    struct Entry {
        size_t glyph;
        std::string name;
        long encoding;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        if (ownCodes) {
            entries.push_back({i, glyphName(i), font.glyphs[i].code});
            continue;
        }
        // Without a table, the code page 437 slot's own character alone, as X lists it.
        std::vector<std::u32string> characters;
        if (font.table == Table::unicode)
            characters = font.glyphs[i].characters;
        else if (i < static_cast<size_t>(glyphCount))
            characters.emplace_back(1, cp437Characters[i]);
        if (characters.empty()) entries.push_back({i, glyphName(i), -1});
        for (const std::u32string& c : characters)
            entries.push_back({i, entryName(c), c.size() == 1 ? static_cast<long>(c[0]) : -1});
    }
    // At 72 dots an inch a point is a pixel: the point size is the height.
    const std::string xlfd = "-Glymora-" + family + "-Medium-R-Normal--" + std::to_string(h) + "-" +
                             std::to_string(h * 10) + "-72-72-C-80-" + registry + "-" + encoding;
    EntryForm form;
    form.swidth = "SWIDTH " + std::to_string((glyphWidth * 1000 + h / 2) / h) + " 0";
    form.dwidth = "DWIDTH 8 0";
    form.bbx = "BBX 8 " + std::to_string(h) + " 0 " + std::to_string(-descent);
    std::string file;
    line(file, "STARTFONT 2.1");
    line(file, "FONT " + xlfd);
    line(file, "SIZE " + std::to_string(h) + " 72 72");
    line(file, "FONTBOUNDINGBOX 8 " + std::to_string(h) + " 0 " + std::to_string(-descent));
    line(file, "STARTPROPERTIES 19");
    line(file, "FOUNDRY \"Glymora\"");
    line(file, "FAMILY_NAME \"" + family + "\"");
    line(file, "WEIGHT_NAME \"Medium\"");
    line(file, "SLANT \"R\"");
    line(file, "SETWIDTH_NAME \"Normal\"");
    line(file, "ADD_STYLE_NAME \"\"");
    line(file, "PIXEL_SIZE " + std::to_string(h));
    line(file, "POINT_SIZE " + std::to_string(h * 10));
    line(file, "RESOLUTION_X 72");
    line(file, "RESOLUTION_Y 72");
    line(file, "SPACING \"C\"");
    line(file, "AVERAGE_WIDTH 80");
    line(file, "CHARSET_REGISTRY \"" + registry + "\"");
    line(file, "CHARSET_ENCODING \"" + encoding + "\"");
    line(file, "FONT_ASCENT " + std::to_string(ascent));
    line(file, "FONT_DESCENT " + std::to_string(descent));
    line(file, "DEFAULT_CHAR 32");
    line(file, "COPYRIGHT \"\"");
    line(file, "FONT_VERSION \"1\"");
    line(file, "ENDPROPERTIES");
    line(file, "CHARS " + std::to_string(entries.size()));
    for (const Entry& e : entries)
        putEntry(file, form, e.name, e.encoding, font.glyphs[e.glyph].rows, h);
    line(file, "ENDFONT");
    out.assign(file.begin(), file.end());
}

}  // namespace fontformats
