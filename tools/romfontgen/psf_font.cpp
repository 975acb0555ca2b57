#include "tools/romfontgen/psf_font.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace romfontgen {
namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint8_t kPsf1ModeHasSequences = 0x04;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1SequenceStart = 0xFFFE;
constexpr int kPsf1HeaderSize = 4;

constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2FlagHasTable = 0x01;
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2SequenceStart = 0xFE;
constexpr int kPsf2HeaderSize = 32;

// Fonts here are a few kilobytes; anything near this is not a console font.
constexpr size_t kMaxFileSize = 16u << 20;

bool readWholeFile(const char* path, std::vector<uint8_t>& data, std::string& error) {
    gzFile file = gzopen(path, "rb");  // reads plain files unchanged too
    if (!file) {
        error = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return false;
    }
    uint8_t buffer[8192];
    for (;;) {
        int n = gzread(file, buffer, sizeof buffer);
        if (n < 0) {
            int code = 0;
            error = std::string("cannot read ") + path + ": " + gzerror(file, &code);
            gzclose(file);
            return false;
        }
        if (n == 0) break;
        data.insert(data.end(), buffer, buffer + n);
        if (data.size() > kMaxFileSize) {
            error = std::string(path) + ": too large for a console font";
            gzclose(file);
            return false;
        }
    }
    gzclose(file);
    return true;
}

uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Decodes one UTF-8 character at data[pos], advancing pos; false if malformed.
bool decodeUtf8(const std::vector<uint8_t>& data, size_t& pos, char32_t& out) {
    uint8_t lead = data[pos];
    int extra;
    char32_t value;
    if (lead < 0x80) {
        extra = 0;
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return false;
    }
    if (pos + 1 + extra > data.size()) return false;
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = data[pos + i];
        if ((b & 0xC0) != 0x80) return false;
        value = (value << 6) | (b & 0x3F);
    }
    pos += 1 + extra;
    out = value;
    return true;
}

// Single characters map to their glyph; multi-character sequences (combining
// forms) are skipped, and the first glyph listed for a character wins.
void addCharacter(PsfFont& font, char32_t character, int glyph) {
    font.glyphOfCharacter.emplace(character, glyph);
}

bool readPsf1Table(const std::vector<uint8_t>& data, size_t pos, PsfFont& font) {
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (pos + 2 > data.size()) return false;
            uint16_t value = data[pos] | (data[pos + 1] << 8);
            pos += 2;
            if (value == kPsf1Separator) break;
            if (value == kPsf1SequenceStart) {
                inSequence = true;
                continue;
            }
            if (!inSequence) addCharacter(font, value, glyph);
        }
    }
    return true;
}

bool readPsf2Table(const std::vector<uint8_t>& data, size_t pos, PsfFont& font) {
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (pos >= data.size()) return false;
            if (data[pos] == kPsf2Separator) {
                ++pos;
                break;
            }
            if (data[pos] == kPsf2SequenceStart) {
                ++pos;
                inSequence = true;
                continue;
            }
            char32_t character;
            if (!decodeUtf8(data, pos, character)) return false;
            if (!inSequence) addCharacter(font, character, glyph);
        }
    }
    return true;
}

}  // namespace

bool readPsfFont(const char* path, PsfFont& font, std::string& error) {
    std::vector<uint8_t> data;
    if (!readWholeFile(path, data, error)) return false;
    font = PsfFont{};
    size_t glyphStart;
    bool tableOk = true;
    if (data.size() >= kPsf1HeaderSize && data[0] == kPsf1Magic[0] && data[1] == kPsf1Magic[1]) {
        uint8_t mode = data[2];
        font.glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
        font.width = 8;
        font.bytesPerRow = 1;
        font.height = data[3];
        font.hasUnicodeTable = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) != 0;
        glyphStart = kPsf1HeaderSize;
    } else if (data.size() >= kPsf2HeaderSize && std::memcmp(data.data(), kPsf2Magic, 4) == 0) {
        uint32_t headerSize = le32(&data[8]);
        uint32_t flags = le32(&data[12]);
        uint32_t count = le32(&data[16]);
        uint32_t charSize = le32(&data[20]);
        uint32_t height = le32(&data[24]);
        uint32_t width = le32(&data[28]);
        if (headerSize < kPsf2HeaderSize || headerSize > data.size() || count == 0 ||
            count > 65536 || width == 0 || width > 64 || height == 0 || height > 64 ||
            charSize != height * ((width + 7) / 8)) {
            error = std::string(path) + ": malformed PSF2 header";
            return false;
        }
        font.glyphCount = static_cast<int>(count);
        font.width = static_cast<int>(width);
        font.height = static_cast<int>(height);
        font.bytesPerRow = static_cast<int>((width + 7) / 8);
        font.hasUnicodeTable = (flags & kPsf2FlagHasTable) != 0;
        glyphStart = headerSize;
    } else {
        error = std::string(path) + ": not a PSF font";
        return false;
    }
    if (font.height == 0) {
        error = std::string(path) + ": glyph height 0";
        return false;
    }
    size_t glyphBytes = static_cast<size_t>(font.glyphCount) * font.height * font.bytesPerRow;
    if (data.size() - glyphStart < glyphBytes) {
        error = std::string(path) + ": file ends inside the glyph bitmaps";
        return false;
    }
    font.bitmaps.assign(data.begin() + glyphStart, data.begin() + glyphStart + glyphBytes);
    if (font.hasUnicodeTable) {
        size_t tableStart = glyphStart + glyphBytes;
        tableOk = data[0] == kPsf1Magic[0] ? readPsf1Table(data, tableStart, font)
                                           : readPsf2Table(data, tableStart, font);
        if (!tableOk) {
            error = std::string(path) + ": malformed Unicode table";
            return false;
        }
    }
    return true;
}

}  // namespace romfontgen
