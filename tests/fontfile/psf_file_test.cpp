// The DOS programs' PSF reader against the host's: every console font of the
// system, unpacked, and the same fonts written as PSF1 and PSF2 by the
// converter, give the same glyphs, height and characters in the store.
#include "fontfile/psf_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fontfile/formats/font.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

int withTable = 0, psf1Read = 0, psf2Read = 0;

// What both readers make of one file.
void expectSameStore(const fs::path& file, uint8_t version) {
    SCOPED_TRACE(file.string());
    GlyphStore host, dos;
    initGlyphStore(&host);
    initGlyphStore(&dos);
    int16_t hostHeight = 0, dosHeight = 0;
    const ForeignFontRead hostRead = readForeignFont(file.c_str(), &host, &hostHeight);
    FILE* in = std::fopen(file.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    uint8_t dosVersion = 0;
    const PsfRead dosRead = readPsfFile(in, &dos, &dosHeight, &dosVersion);
    std::fclose(in);
    EXPECT_EQ(dosVersion, version);
    EXPECT_EQ(dosHeight, hostHeight);
    if (hostRead != foreignFontRead) {
        EXPECT_EQ(dosRead, psfRefused);
        EXPECT_EQ(dos.glyphCount, 0);
    } else {
        ASSERT_EQ(dosRead, psfRead);
        ++(version == 1 ? psf1Read : psf2Read);
        if (host.characterWords > 0) ++withTable;
        ASSERT_EQ(dos.glyphCount, host.glyphCount);
        for (int32_t g = 0; g < host.glyphCount; ++g)
            ASSERT_EQ(
                0, memcmp(glyphRows(&dos, g), glyphRows(&host, g), static_cast<size_t>(hostHeight)))
                << "glyph " << g;
        EXPECT_EQ(dos.table, host.table);
        ASSERT_EQ(dos.characterWords, host.characterWords);
        for (uint32_t w = 0; w < host.characterWords; ++w)
            ASSERT_EQ(dos.characters[w], host.characters[w]) << "word " << w;
    }
    freeGlyphStore(&host);
    freeGlyphStore(&dos);
}

}  // namespace

TEST(PsfFile, ReadsEveryConsoleFontAsTheHostDoes) {
    const fs::path fonts = "/usr/share/consolefonts";
    const fs::path dir = fs::temp_directory_path() / ("psf_file_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(fonts)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".psf") == std::string::npos) continue;
        std::vector<uint8_t> bytes = fileBytes(entry.path());
        if (fontformats::isGzip(bytes)) {
            std::vector<uint8_t> plain;
            ASSERT_EQ(fontformats::gunzip(bytes, plain), "") << name;
            bytes.swap(plain);
        }
        const fs::path plain = dir / "font.psf";
        writeBytes(plain, bytes);
        expectSameStore(plain, bytes[0] == 0x36 ? 1 : 2);
        // The same font as the other version, where the converter writes it.
        fontformats::ReadResult read = fontformats::readFont(fontformats::Format::psf, bytes, {});
        if (read.error.empty()) {
            const bool psf1 = read.font.psfVersion == 2;
            std::vector<uint8_t> other;
            if (fontformats::writePsf(read.font, psf1, other).empty()) {
                writeBytes(plain, other);
                expectSameStore(plain, psf1 ? 1 : 2);
            }
        }
        ++compared;
    }
    EXPECT_GT(compared, 50);
    // Both versions, most with their tables.
    EXPECT_GT(psf1Read, 50);
    EXPECT_GT(psf2Read, 50);
    EXPECT_GT(withTable, 100);
    fs::remove_all(dir);
}

// A glyph's entries in the order the host keeps them (single characters,
// a one-character sequence among them, before sequences), each once, in a
// table long enough to be read in several parts, and a PSF1 table of the
// same kind.
TEST(PsfFile, OrdersEntriesAndDropsRepeatsAsTheHostDoes) {
    const fs::path dir = fs::temp_directory_path() / ("psf_order_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> psf2 = {0x72, 0xB5, 0x4A, 0x86};
    for (uint32_t v : {0u, 32u, 1u, 300u, 8u, 8u, 8u})
        for (int i = 0; i < 4; ++i) psf2.push_back(static_cast<uint8_t>(v >> (8 * i)));
    std::vector<uint8_t> psf1 = {0x36, 0x04, 0x07, 8};
    psf2.resize(psf2.size() + 300 * 8, 0x3C);
    psf1.resize(psf1.size() + 512 * 8, 0x3C);
    for (int g = 0; g < 512; ++g) {
        const uint8_t a = static_cast<uint8_t>('A' + g % 26);
        if (g < 300)
            psf2.insert(psf2.end(), {'x', 0xFE, a, 0xCC, 0x81, 0xFE, 'c', 0xFE, a, 0xCC, 0x81, 'x',
                                     0xFE, 0xFE, 0xFF});
        psf1.insert(psf1.end(),
                    {'x', 0, 0xFE, 0xFF, a, 0, 0x01, 0x03, 0xFE, 0xFF, 'c', 0, 'x', 0, 0xFF, 0xFF});
    }
    writeBytes(dir / "order2.psf", psf2);
    expectSameStore(dir / "order2.psf", 2);
    writeBytes(dir / "order1.psf", psf1);
    expectSameStore(dir / "order1.psf", 1);
    fs::remove_all(dir);
}

// Broken files and shapes that cannot be used are refused, the store left
// empty; a file that is no PSF is left to the caller.
TEST(PsfFile, RefusesBrokenFilesAndLeavesOthers) {
    const fs::path dir = fs::temp_directory_path() / ("psf_refuse_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto psf2 = [](uint32_t glyphs, uint32_t height, uint32_t width, uint32_t flags) {
        std::vector<uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
        for (uint32_t v : {0u, 32u, flags, glyphs, height, height, width})
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        b.resize(b.size() + static_cast<size_t>(glyphs) * height, 0x55);
        return b;
    };
    std::vector<uint8_t> shortGlyphs = psf2(256, 16, 8, 0);
    shortGlyphs.resize(shortGlyphs.size() - 1);
    std::vector<uint8_t> tableCut = psf2(4, 8, 8, 1);
    tableCut.insert(tableCut.end(), {'A', 0xFF, 'B', 0xFF, 'C'});
    std::vector<uint8_t> longSequence = psf2(1, 8, 8, 1);
    longSequence.push_back(0xFE);
    longSequence.insert(longSequence.end(), 17, 'a');
    longSequence.push_back(0xFF);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PsfRead read;
    } cases[] = {
        {"12 wide", psf2(256, 16, 12, 0), psfRefused},
        {"33 rows", psf2(256, 33, 8, 0), psfRefused},
        {"no glyphs", psf2(0, 16, 8, 0), psfRefused},
        {"glyphs cut", shortGlyphs, psfRefused},
        {"table cut", tableCut, psfRefused},
        {"a sequence of 17", longSequence, psfRefused},
        {"PSF1 cut", {0x36, 0x04, 0x00, 0x10, 1, 2, 3}, psfRefused},
        {"a font file", std::vector<uint8_t>(256 * 14, 0x36), psfNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dir / "f", c.bytes);
        FILE* in = std::fopen((dir / "f").c_str(), "rb");
        GlyphStore store;
        initGlyphStore(&store);
        int16_t height;
        uint8_t version;
        EXPECT_EQ(readPsfFile(in, &store, &height, &version), c.read);
        EXPECT_EQ(store.glyphCount, 0);
        EXPECT_EQ(store.rows, nullptr);
        std::fclose(in);
    }
    fs::remove_all(dir);
}

namespace {

void appendTo(void* context, const uint8_t* bytes, uint32_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), bytes, bytes + count);
}

std::vector<uint8_t> dosWritten(const GlyphStore* store, int16_t height, bool psf1,
                                uint32_t* beyond = nullptr) {
    std::vector<uint8_t> out;
    uint32_t past = 0;
    EXPECT_TRUE(writePsfFile(store, height, psf1, appendTo, &out, beyond ? beyond : &past));
    return out;
}

}  // namespace

// The DOS programs' writer gives the converter's bytes: every console font
// read by the DOS reader and written as PSF1 (where it holds 256 or 512
// glyphs) and as PSF2, against the converter writing the same font as one
// that came from no PSF (so that neither keeps the file's own entries).
TEST(PsfFile, WritesEveryConsoleFontAsTheConverterDoes) {
    const fs::path dir = fs::temp_directory_path() / ("psf_write_" + std::to_string(getpid()));
    fs::create_directories(dir);
    int compared = 0;
    for (const auto& entry : fs::directory_iterator("/usr/share/consolefonts")) {
        if (entry.path().filename().string().find(".psf") == std::string::npos) continue;
        std::vector<uint8_t> bytes = fileBytes(entry.path());
        if (fontformats::isGzip(bytes)) {
            std::vector<uint8_t> plain;
            ASSERT_EQ(fontformats::gunzip(bytes, plain), "");
            bytes.swap(plain);
        }
        fontformats::ReadResult read = fontformats::readFont(fontformats::Format::psf, bytes, {});
        if (!read.error.empty()) continue;
        read.font.source = {};
        writeBytes(dir / "font.psf", bytes);
        FILE* in = std::fopen((dir / "font.psf").c_str(), "rb");
        GlyphStore store;
        initGlyphStore(&store);
        int16_t height;
        uint8_t version;
        ASSERT_EQ(readPsfFile(in, &store, &height, &version), psfRead) << entry.path();
        std::fclose(in);
        for (bool psf1 : {false, true}) {
            SCOPED_TRACE(entry.path().string() + (psf1 ? " as PSF1" : " as PSF2"));
            std::vector<uint8_t> expected;
            std::vector<std::string> warnings;
            const std::string error = fontformats::writePsf(read.font, psf1, expected, &warnings);
            if (!error.empty()) {
                std::vector<uint8_t> out;
                uint32_t beyond = 0;
                EXPECT_FALSE(writePsfFile(&store, height, psf1, appendTo, &out, &beyond));
                EXPECT_TRUE(out.empty());
                continue;
            }
            uint32_t beyond = 0;
            EXPECT_EQ(dosWritten(&store, height, psf1, &beyond), expected);
            EXPECT_EQ(beyond > 0,
                      !warnings.empty() && warnings.back().find("U+FFFF") != std::string::npos);
            ++compared;
        }
        freeGlyphStore(&store);
    }
    EXPECT_GT(compared, 150);
    fs::remove_all(dir);
}

// A font with no table of its own lists code page 437's characters for its
// first 256 glyphs (and nothing for the rest); a PSF that came without one
// is written without one; tall and short glyphs keep their rows; PSF1 takes
// 256 or 512 glyphs only. The converter's save of the same store is the
// reference.
TEST(PsfFile, WritesFontsWithoutTablesAsTheConverterDoes) {
    struct Case {
        int32_t glyphs;
        int16_t height;
        FontTable table;
    } cases[] = {
        {256, 16, tableByPlace}, {300, 1, tableByPlace}, {512, 32, tableNone}, {1, 8, tableNone}};
    const fs::path dir = fs::temp_directory_path() / ("psf_plain_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.glyphs) + " glyphs of " + std::to_string(c.height));
        GlyphStore store;
        initGlyphStore(&store);
        ASSERT_TRUE(reserveGlyphs(&store, c.glyphs, c.height));
        store.glyphCount = c.glyphs;
        store.table = c.table;
        for (int32_t g = 0; g < c.glyphs; ++g)
            for (int r = 0; r < c.height; ++r)
                glyphRows(&store, g)[r] = static_cast<uint8_t>(g * 7 + r);
        uint32_t count = 0;
        ASSERT_EQ(foreignFontBytes((dir / "x.psf").c_str(), &store, c.height, &count),
                  foreignSaveBytes);
        std::vector<uint8_t> bytes(count);
        foreignFontPart(0, bytes.data(), count);
        EXPECT_EQ(dosWritten(&store, c.height, false), bytes);
        std::vector<uint8_t> out;
        uint32_t beyond = 0;
        EXPECT_EQ(writePsfFile(&store, c.height, true, appendTo, &out, &beyond),
                  c.glyphs == 256 || c.glyphs == 512);
        freeGlyphStore(&store);
    }
    fs::remove_all(dir);
}
