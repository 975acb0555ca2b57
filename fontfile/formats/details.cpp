// A font's details as one byte record, for a program that keeps the glyphs'
// rows and characters itself: "GlDt", a version byte, the unpacked size
// (32 bits, little-endian), then the fields below packed with zlib. Numbers
// are little-endian; a string or byte list is its length (32 bits) and its
// bytes; a list is its length and its items.
//
//   table, PSF version, registry, each glyph's code (an empty list when no
//   glyph has one), then the source: format (0 for none, else 1 + Format),
//   gzip, PSF version, PSF1 mode, PSF2 version and flags, PSF2 header rest,
//   PSF table entries, PSF trailing bytes, BDF header, BDF entries by glyph
//   (head and bitmap each), BDF tail, Unicode or not, cell height, ascent and
//   left edge.
//
// The BDF entries carry each glyph's bitmap as the file gave it, which is
// what tells the writer whether the editor changed a glyph: no hash, so no
// collision to guard against. zlib packs the text to about a tenth.
#include <zlib.h>

#include <cstring>

#include "fontfile/formats/font.h"

namespace fontformats {

namespace {

constexpr uint8_t magic[4] = {'G', 'l', 'D', 't'};
constexpr uint8_t recordVersion = 1;
constexpr size_t recordHead = 9;
// No font that fits the input limit has details that unpack to more.
constexpr size_t largestDetails = 16 * maxInputBytes;

class Writer {
  public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i64(int64_t v) {
        for (int i = 0; i < 8; ++i)
            bytes_.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
    template <typename Bytes>
    void bytes(const Bytes& b) {
        u32(static_cast<uint32_t>(b.size()));
        bytes_.insert(bytes_.end(), b.begin(), b.end());
    }
    const std::vector<uint8_t>& data() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    bool u8(uint8_t* v) {
        if (at_ + 1 > b_.size()) return false;
        *v = b_[at_++];
        return true;
    }
    bool u32(uint32_t* v) {
        if (at_ + 4 > b_.size()) return false;
        *v = 0;
        for (int i = 0; i < 4; ++i) *v |= static_cast<uint32_t>(b_[at_++]) << (8 * i);
        return true;
    }
    bool i64(int64_t* v) {
        if (at_ + 8 > b_.size()) return false;
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(b_[at_++]) << (8 * i);
        *v = static_cast<int64_t>(u);
        return true;
    }
    // A count of items of at least `itemBytes` bytes each that the rest can hold.
    bool count(uint32_t* n, size_t itemBytes) {
        return u32(n) && static_cast<size_t>(*n) * itemBytes <= b_.size() - at_;
    }
    template <typename Bytes>
    bool bytes(Bytes* out) {
        uint32_t n;
        if (!count(&n, 1)) return false;
        out->assign(b_.begin() + at_, b_.begin() + at_ + n);
        at_ += n;
        return true;
    }
    bool atEnd() const { return at_ == b_.size(); }

  private:
    std::span<const uint8_t> b_;
    size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> encodeFontDetails(const Font& font) {
    Writer w;
    w.u8(static_cast<uint8_t>(font.table));
    w.u8(static_cast<uint8_t>(font.psfVersion));
    w.bytes(font.registry);
    bool codes = false;
    for (const Glyph& g : font.glyphs) codes = codes || g.code != -1;
    w.u32(codes ? static_cast<uint32_t>(font.glyphs.size()) : 0);
    for (size_t i = 0; codes && i < font.glyphs.size(); ++i) w.i64(font.glyphs[i].code);

    const FontSource& s = font.source;
    w.u8(s.format ? static_cast<uint8_t>(1 + static_cast<int>(*s.format)) : 0);
    w.u8(s.gzip);
    w.u8(static_cast<uint8_t>(s.psfVersion));
    w.u8(s.psf1Mode);
    w.u32(s.psf2Version);
    w.u32(s.psf2Flags);
    w.bytes(s.psf2HeaderExtra);
    w.u32(static_cast<uint32_t>(s.psfEntries.size()));
    for (const std::vector<uint8_t>& entry : s.psfEntries) w.bytes(entry);
    w.bytes(s.psfTrailing);
    w.bytes(s.bdfHeader);
    w.u32(static_cast<uint32_t>(s.bdfEntries.size()));
    for (const std::vector<BdfEntry>& entries : s.bdfEntries) {
        w.u32(static_cast<uint32_t>(entries.size()));
        for (const BdfEntry& entry : entries) {
            w.bytes(entry.head);
            w.bytes(entry.bitmap);
        }
    }
    w.bytes(s.bdfTail);
    w.u8(s.bdfUnicode);
    w.u32(static_cast<uint32_t>(s.bdfHeight));
    w.u32(static_cast<uint32_t>(s.bdfAscent));
    w.i64(s.bdfBoxX);

    const std::vector<uint8_t>& plain = w.data();
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> record(recordHead + packedSize);
    std::memcpy(record.data(), magic, sizeof magic);
    record[4] = recordVersion;
    for (int i = 0; i < 4; ++i) record[5 + i] = static_cast<uint8_t>(plain.size() >> (8 * i));
    // Packing memory that is there cannot fail but for want of memory, which throws first.
    compress2(record.data() + recordHead, &packedSize, plain.data(),
              static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION);
    record.resize(recordHead + packedSize);
    return record;
}

bool decodeFontDetails(std::span<const uint8_t> record, Font& font) {
    if (record.size() < recordHead || std::memcmp(record.data(), magic, sizeof magic) != 0 ||
        record[4] != recordVersion)
        return false;
    uLongf plainSize = 0;
    for (int i = 0; i < 4; ++i) plainSize |= static_cast<uLongf>(record[5 + i]) << (8 * i);
    if (plainSize > largestDetails) return false;
    std::vector<uint8_t> plain(plainSize);
    uLongf unpacked = plainSize;
    if (uncompress(plain.data(), &unpacked, record.data() + recordHead,
                   static_cast<uLong>(record.size() - recordHead)) != Z_OK ||
        unpacked != plainSize)
        return false;

    Reader r(plain);
    uint8_t table, psfVersion, format, gzip, sourcePsfVersion, unicode;
    std::string registry;
    uint32_t codeCount, n;
    if (!r.u8(&table) || table > static_cast<uint8_t>(Table::unicode) || !r.u8(&psfVersion) ||
        psfVersion > 2 || !r.bytes(&registry) || !r.count(&codeCount, 8))
        return false;
    std::vector<int64_t> codes(codeCount);
    for (int64_t& code : codes)
        if (!r.i64(&code)) return false;
    FontSource s;
    if (!r.u8(&format) || format > 1 + static_cast<int>(Format::outline) || !r.u8(&gzip) ||
        !r.u8(&sourcePsfVersion) || sourcePsfVersion > 2 || !r.u8(&s.psf1Mode) ||
        !r.u32(&s.psf2Version) || !r.u32(&s.psf2Flags) || !r.bytes(&s.psf2HeaderExtra) ||
        !r.count(&n, 4))
        return false;
    if (format) s.format = static_cast<Format>(format - 1);
    s.gzip = gzip != 0;
    s.psfVersion = sourcePsfVersion;
    s.psfEntries.resize(n);
    for (std::vector<uint8_t>& entry : s.psfEntries)
        if (!r.bytes(&entry)) return false;
    if (!r.bytes(&s.psfTrailing) || !r.bytes(&s.bdfHeader) || !r.count(&n, 4)) return false;
    s.bdfEntries.resize(n);
    for (std::vector<BdfEntry>& entries : s.bdfEntries) {
        uint32_t count;
        if (!r.count(&count, 8)) return false;
        entries.resize(count);
        for (BdfEntry& entry : entries)
            if (!r.bytes(&entry.head) || !r.bytes(&entry.bitmap)) return false;
    }
    uint32_t height, ascent;
    int64_t boxX;
    if (!r.bytes(&s.bdfTail) || !r.u8(&unicode) || !r.u32(&height) || height > maxHeight ||
        !r.u32(&ascent) || static_cast<int32_t>(ascent) < -4096 ||
        static_cast<int32_t>(ascent) > 4096 || !r.i64(&boxX) || boxX < -65536 || boxX > 65536 ||
        !r.atEnd())
        return false;
    s.bdfUnicode = unicode != 0;
    s.bdfHeight = static_cast<int>(height);
    s.bdfAscent = static_cast<int32_t>(ascent);
    s.bdfBoxX = static_cast<long>(boxX);

    font.table = static_cast<Table>(table);
    font.psfVersion = psfVersion;
    font.registry = std::move(registry);
    for (size_t i = 0; i < font.glyphs.size(); ++i)
        font.glyphs[i].code = i < codes.size() ? static_cast<long>(codes[i]) : -1;
    font.source = std::move(s);
    return true;
}

}  // namespace fontformats
