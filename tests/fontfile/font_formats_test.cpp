// The readers and writers of other tools' font formats: every format keeps
// every glyph at every height, tables put glyphs at their code page 437
// codes, and bad input gets an error rather than a crash or a huge allocation.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "fontfile/formats/font.h"
#include "tests/fontfile/xbin_art.h"
#include "text/cp437.h"

namespace {

using fontformats::Font;
using fontformats::Format;
using fontformats::ReadResult;

// A font whose every row differs from its neighbours', so that a shifted,
// swapped or cut glyph shows.
Font patternFont(int height) {
    Font font;
    font.height = height;
    font.glyphs.resize(256);
    // As 7 is odd, the 256 glyphs hold 256 different values in any one row, even after the cast
    // drops the high bits: glyph 37, row 0 is 260, stored as 4.
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < height; ++r)
            font.glyphs[c].rows[r] = static_cast<uint8_t>(c * 7 + r * 31 + 1);
    return font;
}

// Each char becomes the byte of the same bit pattern, so "\xE2" gives E2h even where char is
// signed. A literal passed in ends at its first zero byte, as std::string is built from it that
// way.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// One way of writing a font. The two flags are copied into the write options, and in the list
// below they are set only for PSF.
struct RoundTrip {
    Format format;
    bool psf1, gzip;
    // Goes into the test's name, where googletest takes only letters, digits and underscores, and
    // must differ from the others in the list.
    const char* name;
};

class FontFormatRoundTrip : public ::testing::TestWithParam<std::tuple<RoundTrip, int>> {};

TEST_P(FontFormatRoundTrip, KeepsEveryGlyphAndTheHeight) {
    const auto [trip, height] = GetParam();
    const Font font = patternFont(height);
    fontformats::WriteOptions options;
    options.psf1 = trip.psf1;
    options.gzip = trip.gzip;
    options.name = "pattern";
    std::vector<uint8_t> bytes;
    // The writers return an error text, and an empty one means success. ASSERT stops here on
    // failure, because reading the bytes back would then say nothing useful.
    ASSERT_EQ(fontformats::writeFont(trip.format, font, options, bytes), "");
    // The reader is told only the format. Whether a PSF is version 1 or 2, and whether it is
    // gzipped, it must find out from the bytes themselves.
    const ReadResult read = fontformats::readFont(trip.format, bytes, {});
    ASSERT_EQ(read.error, "");
    // The streamed part is evaluated only when the check fails, so warnings[0] is never read from
    // an empty list.
    EXPECT_TRUE(read.warnings.empty()) << read.warnings[0];
    EXPECT_EQ(read.font.height, height);
    EXPECT_EQ(read.info.cp437Provided, 256);
    ASSERT_EQ(read.font.glyphs.size(), 256u);
    // The whole row arrays are compared, so the rows below the font's height must match too.
    for (int c = 0; c < 256; ++c)
        ASSERT_EQ(read.font.glyphs[c].rows, font.glyphs[c].rows) << "glyph " << c;
}

// Seven ways of writing times five heights make 35 tests. Heights 1 and 32 are the ends of what
// the readers take: the bad inputs further down have 0, 33 and 40 rows refused.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, FontFormatRoundTrip,
    ::testing::Combine(::testing::Values(RoundTrip{Format::fontFile, false, false, "fnt"},
                                         RoundTrip{Format::psf, false, false, "psf2"},
                                         RoundTrip{Format::psf, true, false, "psf1"},
                                         RoundTrip{Format::psf, false, true, "psf2gz"},
                                         RoundTrip{Format::bdf, false, false, "bdf"},
                                         RoundTrip{Format::png, false, false, "png"},
                                         RoundTrip{Format::raw, false, false, "raw"}),
                       ::testing::Values(1, 8, 14, 16, 32)),
    [](const auto& info) {
        // Gives names such as "psf2gz_h14", which say at once which pair failed.
        return std::string(std::get<0>(info.param).name) + "_h" +
               std::to_string(std::get<1>(info.param));
    });

// Fonts that are not 256 glyphs in code page 437 order, through every format
// that holds them and back: the same glyphs in the same order, and where the
// font has a table, each glyph's characters and sequences as they were.
struct WholeFont {
    const char* name;
    Font font;
    std::vector<RoundTrip> formats;
};

Font numberedFont(int count, int height, fontformats::Table table) {
    Font font;
    font.height = height;
    font.table = table;
    font.glyphs.resize(count);
    for (int g = 0; g < count; ++g)
        for (int r = 0; r < height; ++r)
            font.glyphs[g].rows[r] = static_cast<uint8_t>(g * 7 + r * 31 + (g >> 8) * 13 + 1);
    return font;
}

std::vector<WholeFont> wholeFonts() {
    using fontformats::Table;
    const RoundTrip psf2{Format::psf, false, false, "psf2"}, psf1{Format::psf, true, false, "psf1"},
        psf2gz{Format::psf, false, true, "psf2gz"}, bdf{Format::bdf, false, false, "bdf"},
        png{Format::png, false, false, "png"}, raw{Format::raw, false, false, "raw"};
    // A-ring as its precomposed character and as A with a combining ring;
    // glyph 3 stands for a sequence alone.
    Font small = numberedFont(5, 14, Table::unicode);
    small.glyphs[0].characters = {U"A"};
    small.glyphs[1].characters = {U"\u00C5", U"A\u030A"};
    small.glyphs[2].characters = {U"\u2500"};
    small.glyphs[3].characters = {U"e\u0301\u0323"};
    // 300 glyphs: the last row of a sheet's cells is partly filled, and its
    // last glyph has a sequence.
    Font odd = numberedFont(300, 9, Table::unicode);
    odd.glyphs[65].characters = {U"A"};
    odd.glyphs[299].characters = {U"\u0416", U"o\u0308"};
    return {
        {"sequences", small, {psf2, psf2gz, bdf, png}},
        {"count300", odd, {psf2, psf2gz, bdf, png}},
        {"noTable512", numberedFont(512, 16, Table::none), {psf2, psf1, psf2gz, bdf, png, raw}}};
}

TEST(FontFormatRoundTrip, KeepsFontsOfAnyCountWithTheirSequences) {
    for (const WholeFont& whole : wholeFonts()) {
        const Font& font = whole.font;
        for (const RoundTrip& trip : whole.formats) {
            SCOPED_TRACE(std::string(whole.name) + " as " + trip.name);
            fontformats::WriteOptions options;
            options.psf1 = trip.psf1;
            options.gzip = trip.gzip;
            std::vector<uint8_t> bytes;
            ASSERT_EQ(fontformats::writeFont(trip.format, font, options, bytes), "");
            // Raw rows take their height from the name (.f16), as glymconv reads them.
            const fontformats::ReadOptions as{trip.format == Format::raw ? font.height : 0, 0};
            const ReadResult read = fontformats::readFont(trip.format, bytes, as);
            ASSERT_EQ(read.error, "");
            EXPECT_EQ(read.font.height, font.height);
            ASSERT_EQ(read.font.glyphs.size(), font.glyphs.size());
            for (size_t g = 0; g < font.glyphs.size(); ++g) {
                ASSERT_EQ(read.font.glyphs[g].rows, font.glyphs[g].rows) << "glyph " << g;
                if (font.table == fontformats::Table::unicode) {
                    EXPECT_EQ(read.font.glyphs[g].characters, font.glyphs[g].characters)
                        << "glyph " << g;
                }
            }
        }
    }
}

TEST(Psf2Writer, HeaderAndUnicodeTableAsTheConsoleReadsThem) {
    std::vector<uint8_t> bytes;
    fontformats::writePsf(patternFont(14), false, bytes);
    // After the four magic bytes come seven little-endian words: version 0, header size 32, flags
    // 1 (a table follows), 256 glyphs, 14 bytes a glyph, height 14 and width 8.
    const std::vector<uint8_t> header = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0,  0,
                                         0,    1,    0,    0,    0, 0, 1, 0, 0,  14, 0,
                                         0,    0,    14,   0,    0, 0, 8, 0, 0,  0};
    // This has to stop the test on failure, since the next line copies 32 bytes and the loop
    // starts at 32 + 3584 = 3616, where the table begins.
    ASSERT_GT(bytes.size(), 32u + 256 * 14);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 32), header);
    // The table: one entry a glyph, each closed by FFh; E1h is the sharp s and beta.
    std::vector<std::vector<uint8_t>> entries(1);
    // FFh cannot occur in UTF-8, so it is a clear end mark. Each one opens a new list, so 256
    // closed entries leave 257 lists, the last one opened by the final FFh.
    for (size_t i = 32 + 256 * 14; i < bytes.size(); ++i) {
        if (bytes[i] == 0xFF)
            entries.emplace_back();
        else
            entries.back().push_back(bytes[i]);
    }
    ASSERT_EQ(entries.size(), 257u) << "256 entries and nothing after the last";
    EXPECT_EQ(entries[0x41], bytesOf("A"));
    EXPECT_EQ(entries[0xC4], bytesOf("\xE2\x94\x80"));      // U+2500
    EXPECT_EQ(entries[0xE1], bytesOf("\xC3\x9F\xCE\xB2"));  // U+00DF U+03B2
    EXPECT_EQ(entries[0x7F], bytesOf("\xE2\x8C\x82"));      // U+2302
}

// A PSF2 of `count` glyphs of height 2; glyph g's rows are {g, g >> 8} and
// its table entry is `table[g]` (UTF-8 text), an empty table meaning none.
std::vector<uint8_t> psf2(uint32_t count, const std::vector<std::string>& table) {
    std::vector<uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
    // The words are version, header size, flags, glyph count, bytes a glyph, height and width,
    // written low byte first. The flag word is 1 only when there is a table.
    for (uint32_t v : {0u, 32u, table.empty() ? 0u : 1u, count, 2u, 2u, 8u})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    // Two rows are needed to tell more than 256 glyphs apart: glyph 300 is 2Ch, 01h, while glyph
    // 44 is 2Ch, 00h.
    for (uint32_t g = 0; g < count; ++g) {
        b.push_back(static_cast<uint8_t>(g));
        b.push_back(static_cast<uint8_t>(g >> 8));
    }
    // Entries are written as given, without a check against the count, so a caller must pass
    // either none or one for each glyph.
    for (const std::string& entry : table) {
        b.insert(b.end(), entry.begin(), entry.end());
        b.push_back(0xFF);
    }
    return b;
}

// 512 glyphs: glyph 300 is U+2500, glyph 5 an equivalent of E1h (beta),
// glyph 400 E1h's own sharp s; glyph 7 is a sequence (A with a combining
// ring) beside its precomposed character; 'A' is named twice.
std::vector<std::string> tableOf512() {
    // Entries left empty become a lone FFh in the file, which is a glyph that names no character.
    std::vector<std::string> table(512);
    table[300] = "\xE2\x94\x80";
    table[5] = "\xCE\xB2";
    table[400] = "\xC3\x9F";
    // FEh starts a sequence in a PSF2 entry. The literal is split after it because a hex escape
    // would swallow the A that follows as one more digit.
    table[7] =
        "\xC3\x85\xFE"
        "A\xCC\x8A";
    table[65] = "A";
    table[100] = "A";
    return table;
}

TEST(PsfReader, KeepsEveryGlyphAndItsCharactersInTheFilesOrder) {
    const ReadResult read = fontformats::readPsf(psf2(512, tableOf512()));
    ASSERT_EQ(read.error, "");
    const Font& font = read.font;
    EXPECT_EQ(read.info.glyphCount, 512);
    EXPECT_TRUE(read.info.unicodeTable);
    ASSERT_EQ(font.glyphs.size(), 512u);
    EXPECT_EQ(font.table, fontformats::Table::unicode);
    // The glyph numbers are on both sides of 256, so a reader that mixed up the two halves of the
    // font would show in the second row.
    for (int g : {0, 7, 300, 511}) {
        EXPECT_EQ(font.glyphs[g].rows[0], g & 0xFF) << g;
        EXPECT_EQ(font.glyphs[g].rows[1], g >> 8) << g;
    }
    EXPECT_EQ(font.glyphs[7].characters, (std::vector<std::u32string>{U"\u00C5", U"A\u030A"}));
    EXPECT_EQ(font.glyphs[300].characters, std::vector<std::u32string>{U"\u2500"});
    EXPECT_TRUE(font.glyphs[0].characters.empty());

    // Written as PSF2 and as PSF1 (512 glyphs, a table with sequences), read back the same.
    for (bool psf1 : {false, true}) {
        // Reading back what was written must give an equal font in both versions, although PSF1
        // stores the table as 16-bit values and PSF2 as UTF-8.
        std::vector<uint8_t> bytes;
        ASSERT_EQ(fontformats::writePsf(font, psf1, bytes), "");
        if (psf1) {
            EXPECT_EQ(bytes[2], 0x07) << "512 glyphs, a table, sequences";
        }
        ReadResult again = fontformats::readPsf(bytes);
        ASSERT_EQ(again.error, "");
        // The version read is part of the font and differs after the PSF1 trip. It is set equal so
        // that the comparison covers only glyphs and characters.
        again.font.psfVersion = font.psfVersion;
        EXPECT_TRUE(again.font == font) << (psf1 ? "PSF1" : "PSF2");
    }
}

// A "sequence" of one character is that character: read, it stands with the
// single characters, so that the table written again reads the same.
TEST(PsfReader, ASequenceOfOneCharacterIsThatCharacter) {
    std::vector<std::string> table(256);
    // The entry holds three sequences: A with a ring, a lone B, and an empty one after the last
    // FEh. The B moves in front as a single character, and the empty one adds nothing.
    table[65] =
        "\xFE"
        "A\xCC\x8A\xFE"
        "B"
        "\xFE";
    const ReadResult read = fontformats::readPsf(psf2(256, table));
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.font.glyphs[65].characters, (std::vector<std::u32string>{U"B", U"A\u030A"}));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(fontformats::writePsf(read.font, false, bytes), "");
    EXPECT_EQ(fontformats::readPsf(bytes).font.glyphs[65], read.font.glyphs[65]);
}

// A PSF1 table's 16-bit values that are halves of UTF-16 pairs name no
// character: passed over, so that the table written as UTF-8 reads the same.
TEST(PsfReader, PassesOverHalvesOfUtf16PairsInVersionOne) {
    // The magic 36h 04h is followed by mode 02h, which means 256 glyphs with a table, and by a
    // glyph size of 1 byte, so each glyph is a single row.
    std::vector<uint8_t> psf1 = {0x36, 0x04, 0x02, 0x01};
    for (int g = 0; g < 256; ++g) psf1.push_back(static_cast<uint8_t>(g));
    for (int g = 0; g < 256; ++g) {
        // Values are 16 bits, low byte first: 0041h is A, DABBh is the first half of a UTF-16
        // pair, and 0042h is B. FFFFh closes the entry of every glyph, including those that name
        // nothing.
        if (g == 65) psf1.insert(psf1.end(), {0x41, 0x00, 0xBB, 0xDA, 0x42, 0x00});
        psf1.insert(psf1.end(), {0xFF, 0xFF});
    }
    const ReadResult read = fontformats::readPsf(psf1);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.font.glyphs[65].characters, (std::vector<std::u32string>{U"A", U"B"}));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(fontformats::writePsf(read.font, false, bytes), "");
    EXPECT_EQ(fontformats::readPsf(bytes).font.glyphs[65], read.font.glyphs[65]);
}

TEST(PsfWriter, WritesVersionOneOnlyForCountsItHolds) {
    std::vector<uint8_t> bytes;
    const ReadResult read = fontformats::readPsf(psf2(300, {}));
    ASSERT_EQ(read.error, "");
    // PSF1 has no count field, only a mode bit that chooses between 256 and 512 glyphs, so 300
    // cannot be expressed. The writer has to say so rather than pad or cut the font.
    EXPECT_NE(fontformats::writePsf(read.font, true, bytes).find("256 or 512"), std::string::npos);
    ASSERT_EQ(fontformats::writePsf(read.font, false, bytes), "");
    const ReadResult again = fontformats::readPsf(bytes);
    EXPECT_EQ(again.font.glyphs.size(), 300u);
    EXPECT_FALSE(again.info.unicodeTable) << "no table was given, none is made up";
}

TEST(Cp437View, PlacesTabledGlyphsByCharacterWhateverTheirOrder) {
    const ReadResult read = fontformats::readPsf(psf2(512, tableOf512()));
    ASSERT_EQ(read.error, "");
    EXPECT_FALSE(fontformats::inCp437Order(read.font));
    // Four codes are filled: C4h by glyph 300, E1h by glyph 400, 8Fh by glyph 7 and 41h by glyph
    // 65. The warning further down counts the other 256 - 4 = 252.
    EXPECT_EQ(read.info.cp437Provided, 4);
    const fontformats::Cp437Font view = cp437View(read.font, fontformats::Cp437Way::asStored);
    // The rows spell the glyph's number, so they show which glyph was placed: 300 is 2Ch in the
    // first row and 1 in the second.
    EXPECT_EQ(view.glyphs[0xC4][0], 300 & 0xFF);
    EXPECT_EQ(view.glyphs[0xC4][1], 1);
    EXPECT_EQ(view.glyphs[0xE1][0], 400 & 0xFF) << "the own character wins, though later";
    EXPECT_EQ(view.glyphs[0x8F][0], 7) << "the sequence beside it names nothing";
    EXPECT_EQ(view.glyphs[0x41][0], 65) << "the first glyph offered keeps the code";
    EXPECT_EQ(view.glyphs[0x00], fontformats::GlyphRows{}) << "missing codes stay blank";
    EXPECT_FALSE(view.given[0]);
    // A search with rfind from position 0 can match only at the start, so this tests that the
    // warning begins with the text.
    EXPECT_EQ(fontformats::missingWarning(view).rfind(
                  "252 characters of code page 437 not in the font", 0),
              0u);
    // Glyphs 0 to 255 as they stand, on asking.
    EXPECT_EQ(cp437View(read.font, fontformats::Cp437Way::firstGlyphs).glyphs[0xC4][0], 0xC4);
    // The table names seven characters, counting the sequence and both A's. Four of them reach a
    // code, so three are lost, and of the 512 glyphs 512 - 4 = 508 have no place.
    const fontformats::Cp437Loss loss = cp437Loss(read.font, fontformats::Cp437Way::byCharacter);
    EXPECT_EQ(loss.glyphsKept, 4);
    EXPECT_EQ(loss.glyphsLost, 508);
    EXPECT_EQ(loss.charactersLost, 3)
        << "beta (its code went to the sharp s), the sequence and the second 'A'";
}

TEST(Cp437View, AFontWithoutATableIsInCodePage437Order) {
    const ReadResult read = fontformats::readPsf(psf2(256, {}));
    ASSERT_EQ(read.error, "");
    // With no table to go by, a glyph's position is its code, so all 256 codes count as provided.
    EXPECT_TRUE(fontformats::inCp437Order(read.font));
    EXPECT_EQ(cp437View(read.font, fontformats::Cp437Way::asStored).glyphs[255][0], 255);
    EXPECT_EQ(read.info.cp437Provided, 256);
    EXPECT_FALSE(fontformats::inCp437Order(fontformats::readPsf(psf2(512, {})).font))
        << "glyphs past 255 do not fit";
}

TEST(BdfReader, PlacesEachGlyphAtItsBoundingBox) {
    // A 6 x 10 cell (ascent 8, descent 2): 'A' is 3 pixels wide at x 1,
    // 4 rows from y 0 up; 'g' hangs 2 rows below the baseline.
    const std::string bdf =
        "STARTFONT 2.1\nFONT -x-test-medium-r-normal--10-100-75-75-c-60-iso10646-1\n"
        "SIZE 10 75 75\nFONTBOUNDINGBOX 6 10 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT 8\n"
        "FONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
        "CHARS 2\nSTARTCHAR A\nENCODING 65\nSWIDTH 600 0\nDWIDTH 6 0\nBBX 3 4 1 0\nBITMAP\n"
        "40\nA0\nE0\nA0\nENDCHAR\nSTARTCHAR g\nENCODING 103\nBBX 2 3 0 -2\nBITMAP\nC0\n40\r\nC0\n"
        "ENDCHAR\nENDFONT\n";
    // One bitmap line ends in CR LF and the rest in LF alone. Both must read the same.
    const ReadResult read = fontformats::readBdf(bytesOf(bdf));
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.font.height, 10);
    EXPECT_EQ(read.info.width, 6);
    // The baseline lies under row 7, as the ascent is 8. 'A' is 4 rows high from y 0, so it fills
    // rows 8 - 4 = 4 to 7, and its x of 1 shifts each row right by one: 40h becomes 20h, A0h
    // becomes 50h and E0h becomes 70h.
    const fontformats::GlyphRows a = {0, 0, 0, 0, 0x20, 0x50, 0x70, 0x50, 0, 0};
    // 'g' starts 2 below the baseline and is 3 high, so its top row is 8 + 2 - 3 = 7 and its last
    // is row 9, the bottom of the cell. At x 0 its bits stay as they are.
    const fontformats::GlyphRows g = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x40, 0xC0};
    ASSERT_EQ(read.font.glyphs.size(), 2u);
    EXPECT_EQ(read.font.glyphs[0].rows, a);
    EXPECT_EQ(read.font.glyphs[1].rows, g);
    EXPECT_EQ(read.font.glyphs[1].characters, std::vector<std::u32string>{U"g"});
}

TEST(BdfReader, PlacesGlyphsAgainstTheFontBoxsXOffset) {
    // The cell starts one pixel left of the origin: a glyph at x -1 stands
    // in the cell's first column, one at x 2 in its fourth.
    const std::string bdf =
        "STARTFONT 2.1\nFONTBOUNDINGBOX 8 2 -1 0\nCHARS 2\n"
        "STARTCHAR A\nENCODING 65\nBBX 2 1 -1 1\nBITMAP\nC0\nENDCHAR\n"
        "STARTCHAR B\nENCODING 66\nBBX 1 1 2 0\nBITMAP\n80\nENDCHAR\nENDFONT\n";
    const ReadResult read = fontformats::readBdf(bytesOf(bdf));
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.font.height, 2);
    ASSERT_EQ(read.font.glyphs.size(), 2u);
    // The shift is the glyph's x less the font box's x. For 'A' it is -1 - (-1) = 0, so C0h stays.
    // For 'B' it is 2 - (-1) = 3, which turns 80h into 10h.
    EXPECT_EQ(read.font.glyphs[0].rows[0], 0xC0);
    EXPECT_EQ(read.font.glyphs[0].rows[1], 0);
    EXPECT_EQ(read.font.glyphs[1].rows[0], 0);
    EXPECT_EQ(read.font.glyphs[1].rows[1], 0x10);
}

// The font's facts come from its header: a second header among the entries
// (a file put together from two) changes neither the cell nor the
// character set, so the font reads the same and a save reads back the same.
TEST(BdfReader, TakesTheFontsFactsFromItsHeaderAlone) {
    const std::string head =
        "STARTFONT 2.1\nFONTBOUNDINGBOX 8 2 -1 0\nCHARS 2\n"
        "STARTCHAR A\nENCODING 65\nBBX 2 1 -1 1\nBITMAP\nC0\nENDCHAR\n";
    const std::string tail =
        "STARTCHAR B\nENCODING 66\nBBX 1 1 2 0\nBITMAP\n80\nENDCHAR\nENDFONT\n";
    const std::string secondHeader =
        "STARTFONT 2.1\nFONTBOUNDINGBOX 8 2 4 0\nSTARTPROPERTIES 2\n"
        "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 9\n";
    const ReadResult plain = fontformats::readBdf(bytesOf(head + tail));
    const ReadResult joined = fontformats::readBdf(bytesOf(head + secondHeader + tail));
    ASSERT_EQ(plain.error, "");
    ASSERT_EQ(joined.error, "");
    ASSERT_EQ(joined.font.glyphs.size(), 2u);
    for (size_t g = 0; g < 2; ++g) EXPECT_EQ(joined.font.glyphs[g], plain.font.glyphs[g]) << g;
    EXPECT_EQ(joined.font.table, plain.font.table);
    std::vector<uint8_t> written;
    ASSERT_EQ(fontformats::writeFont(Format::bdf, joined.font, {}, written), "");
    const ReadResult again = fontformats::readBdf(written);
    ASSERT_EQ(again.error, "");
    EXPECT_EQ(again.font.glyphs, joined.font.glyphs);
    EXPECT_EQ(again.font.table, joined.font.table);
}

// A font in codes of its own (and one whose registry got lost) keeps its
// codes and registry through a BDF written again, and fills code page 437
// slots by code.
TEST(BdfReadWrite, KeepsAFontsOwnCodesAndRegistry) {
    // The second round leaves both charset properties out, so the font comes without a registry
    // and its codes have to survive without one.
    for (const std::string& registry :
         {std::string("CHARSET_REGISTRY \"KOI8\"\nCHARSET_ENCODING \"R\"\n"), std::string()}) {
        const std::string bdf = "STARTFONT 2.1\nFONTBOUNDINGBOX 8 1 0 0\nSTARTPROPERTIES 2\n" +
                                registry +
                                "ENDPROPERTIES\nCHARS 2\nSTARTCHAR a\nENCODING 193\nBBX 8 1 0 0\n"
                                "BITMAP\n81\nENDCHAR\nSTARTCHAR far\nENCODING 9824\nBBX 8 1 0 0\n"
                                "BITMAP\n42\nENDCHAR\nENDFONT\n";
        const ReadResult read = fontformats::readBdf(bytesOf(bdf));
        ASSERT_EQ(read.error, "");
        // The registry and the encoding are joined by a hyphen, and stay empty when the file gives
        // neither.
        EXPECT_EQ(read.font.registry, registry.empty() ? "" : "KOI8-R");
        std::vector<uint8_t> written;
        fontformats::writeBdf(read.font, "koi", written);
        const ReadResult again = fontformats::readBdf(written);
        ASSERT_EQ(again.error, "");
        // The comparison covers the codes and the registry as well as the rows. On failure the
        // whole BDF that was written is printed.
        EXPECT_TRUE(again.font == read.font) << std::string(written.begin(), written.end());
        // Code 193 goes straight into slot 193. Code 9824 fits no slot, and it must not be looked
        // up as Unicode either: U+2660 is the spade at code 06h, which would make two codes
        // provided instead of one.
        const fontformats::Cp437Font view = cp437View(read.font, fontformats::Cp437Way::asStored);
        EXPECT_EQ(view.glyphs[193][0], 0x81);
        EXPECT_EQ(view.provided(), 1);
    }
}

// Ascents and descents no cell has (one that would overflow a sum) are not
// taken; the bounding box gives the cell.
TEST(BdfReader, TakesTheBoxForAscentsNoCellHas) {
    const std::string bdf =
        "STARTFONT 2.1\nFONTBOUNDINGBOX 8 10 0 -2\nSTARTPROPERTIES 2\n"
        "FONT_ASCENT 9223372036854775807\nFONT_DESCENT 9223372036854775807\nENDPROPERTIES\n"
        "CHARS 1\nSTARTCHAR A\nENCODING 65\nBBX 8 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n";
    const ReadResult read = fontformats::readBdf(bytesOf(bdf));
    ASSERT_EQ(read.error, "");
    // Both property values are the largest signed 64-bit number, so adding them would overflow.
    // The box, 10 high from y -2, gives the height instead and leaves 8 rows above the baseline,
    // so the glyph's one row at y 0 is row 7.
    EXPECT_EQ(read.font.height, 10);
    EXPECT_EQ(read.font.glyphs[0].rows[7], 0xFF);
}

TEST(BdfWriter, NamesTheCellAndTheUnicodeCharacters) {
    std::vector<uint8_t> bytes;
    fontformats::writeBdf(patternFont(14), "My Font-1", bytes);
    const std::string text(bytes.begin(), bytes.end());
    // The hyphen in "My Font-1" is dropped because hyphens separate the fields of the FONT name. A
    // height of 14 is split into ascent 11 and descent 3, which is also why the box starts at y
    // -3. Only the presence of each line is checked, not the order.
    for (const char* line :
         {"STARTFONT 2.1\n",
          "FONT -Glymora-My Font1-Medium-R-Normal--14-140-72-72-C-80-ISO10646-1\n",
          "FONTBOUNDINGBOX 8 14 0 -3\n", "FONT_ASCENT 11\n", "FONT_DESCENT 3\n",
          "CHARSET_REGISTRY \"ISO10646\"\n", "CHARSET_ENCODING \"1\"\n", "CHARS 256\n",
          "STARTCHAR uni2500\nENCODING 9472\n", "ENDFONT\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// One input that a reader must refuse. The description is used only in the failure message, while
// the error the reader returns must contain the text in the last field.
struct BadInput {
    const char* what;
    Format format;
    std::vector<uint8_t> bytes;
    const char* says;  // a part of the error text
};

std::vector<uint8_t> gzipped(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> packed;
    fontformats::gzip(plain, packed);
    return packed;
}

// The vector is taken by value, so the good file it is cut from can be used again. A size beyond
// the end would lengthen it with zeros.
std::vector<uint8_t> truncated(std::vector<uint8_t> b, size_t size) {
    b.resize(size);
    return b;
}

std::vector<uint8_t> withWord(std::vector<uint8_t> b, size_t at, uint32_t value) {
    // Writes low byte first, as PSF2 headers are stored. All four bytes from the offset on must
    // lie inside the vector, which is not checked here.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
}

// A grey PNG of the given size, all black.
std::vector<uint8_t> blackPng(unsigned width, unsigned height) {
    // libpng wants the structure zeroed before its version is set, as the braces do here.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> pixels(width * height);
    // The first call only works out the size, and the second writes the file and sets the size to
    // the bytes used. The row stride of 0 means that rows follow each other without gaps.
    png_alloc_size_t size = 0;
    png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> png(size);
    png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr);
    png.resize(size);
    return png;
}

// A sheet of one row a glyph drawn white on a transparent ground, as an
// image editor saves it: only the opaque pixels are the glyph's.
TEST(PngReader, ReadsTheLightThroughTheAlphaChannel) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 128;
    image.height = 16;
    image.format = PNG_FORMAT_GA;
    std::vector<uint8_t> pixels(128 * 16 * 2);
    // Each pixel is a grey byte followed by an alpha byte. 'A' is 65 = 4 * 16 + 1, and with cells
    // one row high that is picture row 4 from pixel 8, so its first alpha byte is (4 * 128 + 8) *
    // 2 + 1 = 1041.
    for (size_t i = 0; i < pixels.size(); i += 2) pixels[i] = 255;  // white, all transparent
    // 'A' (row 4, column 1 of the sheet): the pattern A5h opaque.
    for (int x = 0; x < 8; ++x)
        if (0xA5 & (0x80 >> x)) pixels[(4 * 128 + 8 + x) * 2 + 1] = 255;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr));
    std::vector<uint8_t> png(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr));
    png.resize(size);
    const ReadResult read = fontformats::readPng(png);
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.font.height, 1);
    ASSERT_EQ(read.font.glyphs.size(), 256u);
    // Every pixel has grey 255, so a reader that ignored the alpha would give FFh for all the
    // glyphs.
    for (int c = 0; c < 256; ++c) ASSERT_EQ(read.font.glyphs[c].rows[0], c == 'A' ? 0xA5 : 0) << c;
}

// A sheet whose compressed rows go on far past its picture: refused before
// libpng unpacks what no sheet holds.
std::vector<uint8_t> sheetWithEndlessRows() {
    // Appends one PNG chunk: the data's length with the high byte first, the four letters of the
    // type, the data and a checksum.
    auto chunk = [](std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<uint8_t>(data.size() >> shift));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        // The checksum covers the type and the data but not the length, which is why those two are
        // gathered in one buffer.
        const uLong crc = crc32(0, body.data(), static_cast<uInt>(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<uint8_t>(crc >> shift));
    };
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The header describes a picture of 128 x 16 with 8-bit grey pixels and no interlacing, a
    // sheet size that is accepted for glyphs of height 1. Only the amount of packed data is wrong.
    chunk(png, "IHDR", {0, 0, 0, 128, 0, 0, 0, 16, 8, 0, 0, 0, 0});
    // A row is 128 pixels and one filter byte, so the real picture takes 16 * 129 = 2064 bytes.
    // Zeros pack very tightly, which keeps the file small against what it unpacks to.
    std::vector<uint8_t> rows(16 * 129 + 64 * 1024 * 1024);  // 64 MB of zeros after the picture
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 9);
    // compress2 sets the size to the bytes it used, so the rest of the worst-case buffer is cut
    // off.
    packed.resize(size);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

std::vector<BadInput> badInputs() {
    // A correct file of 32 + 512 + 512 = 1056 bytes, from which most of the PSF2 cases are made by
    // one change each. Cutting 3 bytes leaves the table's 255th entry unclosed and its last one
    // gone.
    const std::vector<uint8_t> good = psf2(256, std::vector<std::string>(256, "A"));
    // Words in the header stand at fixed offsets: header size at 8, glyph count at 16, bytes a
    // glyph at 20, height at 24 and width at 28. The case of 40 rows sets both 20 and 24, so that
    // the two still agree and only the height is out of range.
    std::vector<uint8_t> twelveWide = withWord(good, 28, 12);
    // Mode 0 means 256 glyphs without a table, and 10h is 16 rows each, so the complete file is 4
    // + 4096 = 4100 bytes. The tabled copy sets the table flag and adds no table bytes.
    std::vector<uint8_t> psf1 = {0x36, 0x04, 0x00, 0x10};
    psf1.resize(4 + 256 * 16);
    std::vector<uint8_t> psf1Tabled = psf1;
    psf1Tabled[2] = 0x02;
    return {
        {"empty PSF2 header", Format::psf, {0x72, 0xB5, 0x4A, 0x86, 0}, "header ends early"},
        {"PSF2 glyphs cut", Format::psf, truncated(good, 32 + 100), "glyphs end early"},
        {"PSF2 table cut", Format::psf, truncated(good, good.size() - 3), "table ends early"},
        {"PSF2 claims 2^32-1 glyphs", Format::psf, withWord(good, 16, 0xFFFFFFFF), "header"},
        {"PSF2 header size past the end", Format::psf, withWord(good, 8, 0x7FFFFFFF), "header"},
        {"PSF2 12 pixels wide", Format::psf, twelveWide, "12 pixels wide"},
        {"PSF2 40 rows", Format::psf, withWord(withWord(good, 24, 40), 20, 40), "40 rows"},
        {"PSF1 glyphs cut", Format::psf, truncated(psf1, 1000), "glyphs end early"},
        {"PSF1 table missing", Format::psf, psf1Tabled, "table ends early"},
        {"PSF1 zero rows", Format::psf, {0x36, 0x04, 0x00, 0x00}, "0 rows"},
        {"gzip cut short", Format::psf, truncated(gzipped(good), 40), "gzip"},
        {"gzip bomb", Format::psf, gzipped(std::vector<uint8_t>(5 * 1024 * 1024, 0)), "4 MB"},
        {"not a PSF", Format::psf, bytesOf("hello"), "not a PSF"},
        {"BDF without ENDFONT", Format::bdf,
         bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nCHARS 1\n"), "ENDFONT"},
        {"BDF absurd CHARS", Format::bdf,
         bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nCHARS 99999999999\nENDFONT\n"),
         "CHARS"},
        {"BDF 12 wide cell", Format::bdf,
         bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX 12 16 0 -4\nENDFONT\n"), "12 pixels wide"},
        {"BDF huge BBX", Format::bdf,
         bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTCHAR a\nENCODING 97\n"
                 "BBX 8 100000 0 0\nBITMAP\n"),
         "BBX"},
        {"BDF bitmap longer than BBX", Format::bdf,
         bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTCHAR a\nENCODING 97\n"
                 "BBX 8 1 0 0\nBITMAP\nFF\nFF\nENDCHAR\nENDFONT\n"),
         "more rows"},
        {"BDF bitmap not hex", Format::bdf,
         bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTCHAR a\nENCODING 97\n"
                 "BBX 8 1 0 0\nBITMAP\nZZ\nENDCHAR\nENDFONT\n"),
         "hexadecimal"},
        {"not a BDF", Format::bdf, bytesOf("hello\n"), "STARTFONT"},
        {"BDF of no glyphs", Format::bdf,
         bytesOf("STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nCHARS 0\nENDFONT\n"), "no glyphs"},
        {"PNG of random bytes", Format::png, bytesOf("\x89PNG\r\n\x1A\nrubbish"), "PNG"},
        {"PNG 100 x 100", Format::png, blackPng(100, 100), "not 100 x 100"},
        {"PNG 128 x 520 (H 32.5)", Format::png, blackPng(128, 520), "not 128 x 520"},
        {"PNG 128 x 528 (H 33)", Format::png, blackPng(128, 528), "not 128 x 528"},
        {"PNG 128 x 1000000", Format::png,
         [] {
             // Bytes 20 to 23 of a PNG hold the height with its high byte first, after 8 bytes of
             // signature, 8 of chunk head and 4 of width. 000F4240h is 1000000, so the header
             // claims a huge picture while the file stays tiny.
             std::vector<uint8_t> png = blackPng(128, 16);
             png[20] = 0x00, png[21] = 0x0F, png[22] = 0x42, png[23] = 0x40;
             return png;
         }(),
         "not 128 x 1000000"},
        {"PNG rows unpacking past the picture", Format::png, sheetWithEndlessRows(),
         "unpack to more than a 128 x 16 picture holds"},
        {"raw of 1000 bytes", Format::raw, std::vector<uint8_t>(1000), "256 x H"},
        {"font file too short", Format::fontFile, std::vector<uint8_t>(100), "not a font file"},
    };
}

TEST(FontFormatReaders, RefuseBadInputWithAReason) {
    // EXPECT lets the loop go on after a miss, so one run reports every input whose error lacks
    // the wanted text.
    for (const BadInput& bad : badInputs()) {
        const ReadResult read = fontformats::readFont(bad.format, bad.bytes, {});
        EXPECT_NE(read.error.find(bad.says), std::string::npos)
            << bad.what << ": \"" << read.error << "\"";
    }
}

// A table past a bound is refused by every reader with a message naming the
// bound; the bounds hold however the table's characters are spread. The
// fonts are made by the writers, so each format's own way of listing a
// glyph's characters (a BDF glyph once for each) is the one read.
TEST(FontFormatReaders, RefuseATablePastItsBounds) {
    struct Bound {
        const char* what;
        size_t glyphs, perGlyph, sequenceLength;
        const char* says;
    } bounds[] = {
        {"a glyph's characters", 256, fontformats::mostCharactersPerGlyph + 1, 1,
         "the Unicode table gives glyph 3 more than 256 characters, the most a glyph may have"},
        {"the font's characters", 1024, 129, 1,
         "the Unicode table names more than 131072 characters, the most a font may have"},
        {"a sequence's length", 256, 1, fontformats::longestSequence + 1,
         "the Unicode table has a sequence of more than 16 characters, the longest a sequence "
         "may be"},
    };
    for (const Bound& b : bounds) {
        // Just within the bound, the same font is taken.
        for (bool past : {true, false}) {
            Font font = patternFont(8);
            font.glyphs.resize(b.glyphs);
            font.table = fontformats::Table::unicode;
            char32_t next = 0x10000;
            for (size_t g = 3; g < b.glyphs; ++g) {
                const size_t count = g == 3 || b.glyphs > 256 ? b.perGlyph - (past ? 0 : 1) : 1;
                for (size_t i = 0; i < count; ++i) {
                    std::u32string character;
                    for (size_t k = 0; k < b.sequenceLength - (past ? 0 : 1) || k == 0; ++k)
                        character += next++;
                    font.glyphs[g].characters.push_back(character);
                }
            }
            struct Written {
                const char* format;
                Format as;
                std::vector<uint8_t> bytes;
            } written[3] = {{"PSF2", Format::psf, {}},
                            {"BDF", Format::bdf, {}},
                            {"PNG sheet", Format::png, {}}};
            ASSERT_EQ(fontformats::writePsf(font, false, written[0].bytes), "");
            fontformats::writeBdf(font, "x", written[1].bytes);
            ASSERT_EQ(fontformats::writePng(font, written[2].bytes), "");
            for (const Written& w : written) {
                // A BDF lists each character as a glyph of its own: its count
                // of glyphs is bounded first.
                if (w.as == Format::bdf && b.glyphs > 256) continue;
                SCOPED_TRACE(testing::Message()
                             << b.what << ", " << w.format << (past ? ", past it" : ", within it"));
                const ReadResult read = fontformats::readFont(w.as, w.bytes, {});
                EXPECT_EQ(read.error, past ? b.says : "");
            }
        }
    }
}

// A character named again for the same glyph counts once: the 4 MB console
// font that names one character four million times is one character, and
// its BDF holds that glyph once.
TEST(FontFormatReaders, DropACharacterListedTwiceForAGlyph) {
    std::vector<std::string> table(256);
    table[65] = std::string(fontformats::maxInputBytes - 2000, 'A') +
                "\xFE"
                "A\xCC\x8A\xFE"
                "A\xCC\x8A";
    const ReadResult read = fontformats::readPsf(psf2(256, table));
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.font.glyphs[65].characters, (std::vector<std::u32string>{U"A", U"A\u030A"}));
    std::vector<uint8_t> bdf;
    fontformats::writeBdf(read.font, "x", bdf);
    EXPECT_LT(bdf.size(), 100000u);
    // A BDF that lists the same glyph twice under one code.
    const ReadResult twice = fontformats::readBdf(bytesOf(
        "STARTFONT 2.1\nFONTBOUNDINGBOX 8 1 0 0\nCHARSET_REGISTRY \"ISO10646\"\n"
        "CHARSET_ENCODING \"1\"\nCHARS 2\nSTARTCHAR a\nENCODING 97\nBBX 8 1 0 0\nBITMAP\nFF\n"
        "ENDCHAR\nSTARTCHAR a\nENCODING 97\nBBX 8 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n"));
    ASSERT_EQ(twice.error, "");
    ASSERT_EQ(twice.font.glyphs.size(), 1u);
    EXPECT_EQ(twice.font.glyphs[0].characters, std::vector<std::u32string>{U"a"});
}

// The direct look-ups give each code's own character back, each equivalent
// its code, and nothing for characters code page 437 does not have.
TEST(Cp437Characters, LookUpBothWays) {
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(unicodeToCp437(cp437Characters[code]), code);
        EXPECT_EQ(cp437GlyphFor(cp437Characters[code]), code);
    }
    for (size_t i = 0; i < cp437EquivalentCount; ++i) {
        const auto& e = cp437Equivalents[i];
        EXPECT_EQ(unicodeToCp437(e.character), -1);
        EXPECT_EQ(cp437GlyphFor(e.character), e.code);
    }
    for (char32_t c : {U'\u00C0', U'\u2670', U'\U0001F600', U'\uFFFF'}) {
        EXPECT_EQ(unicodeToCp437(c), -1);
        EXPECT_EQ(cp437GlyphFor(c), -1);
    }
}

TEST(FormatNames, ComeFromTheExtensionInAnyCase) {
    struct Case {
        const char* name;
        std::optional<Format> format;
        int height;
        bool gzip;
    };
    const Case cases[] = {
        {"a.FNT", Format::fontFile, 0, false}, {"x/a.psf", Format::psf, 0, false},
        {"a.Psf.GZ", Format::psf, 0, true},    {"a.bdf", Format::bdf, 0, false},
        {"a.png", Format::png, 0, false},      {"a.h", Format::cSource, 0, false},
        {"rom.F14", Format::raw, 14, false},   {"a.f08", Format::raw, 8, false},
        {"a.bin", Format::raw, 0, false},      {"a.txt", std::nullopt, 0, false},
        {"art.XB", Format::xbin, 0, false},    {"a.tar.gz", std::nullopt, 0, true},
        {"fnt", std::nullopt, 0, false}};
    for (const Case& c : cases) {
        int height = -1;
        bool gzip = false;
        EXPECT_EQ(fontformats::formatFromName(c.name, &height, &gzip), c.format) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        EXPECT_EQ(gzip, c.gzip) << c.name;
    }
}

// --- written back as they came ---

// What the editor keeps of a font: the height, the glyphs' rows and
// characters, and the details record; the font rebuilt from them.
Font throughDetails(const Font& read, size_t glyphs) {
    Font font;
    font.height = read.height;
    font.glyphs.resize(glyphs);
    for (size_t g = 0; g < glyphs && g < read.glyphs.size(); ++g) {
        font.glyphs[g].rows = read.glyphs[g].rows;
        font.glyphs[g].characters = read.glyphs[g].characters;
    }
    EXPECT_TRUE(fontformats::decodeFontDetails(fontformats::encodeFontDetails(read), font));
    return font;
}

std::vector<uint8_t> writtenAsRead(Format format, const Font& font) {
    fontformats::WriteOptions options;
    options.psf1 = font.psfVersion == 1;
    options.gzip = font.source.gzip;
    options.name = "another name";
    std::vector<uint8_t> out;
    EXPECT_EQ(fontformats::writeFont(format, font, options, out), "");
    return out;
}

std::vector<uint8_t> gunzipped(const std::vector<uint8_t>& packed) {
    std::vector<uint8_t> plain;
    EXPECT_EQ(fontformats::gunzip(packed, plain), "");
    return plain;
}

// A BDF in another tool's manner: CR LF line ends, comments, properties of
// its own, a cell narrower than 8 with glyphs at their bounding boxes and
// lower-case hexadecimal, an 'A' listed again for Alpha, a sequence under
// its glyph name, an entry of no character, and a line this reader does not know.
const std::string handBdf =
    "STARTFONT 2.1\r\nCOMMENT drawn by hand\r\n"
    "FONT -Other-Hand-Medium-R-Normal--10-100-75-75-C-60-ISO10646-1\r\nSIZE 10 75 75\r\n"
    "FONTBOUNDINGBOX 6 10 0 -2\r\nSTARTPROPERTIES 6\r\nFONT_ASCENT 8\r\nFONT_DESCENT 2\r\n"
    "CHARSET_REGISTRY \"ISO10646\"\r\nCHARSET_ENCODING \"1\"\r\nDEFAULT_CHAR 65\r\n"
    "COPYRIGHT \"nobody's\"\r\nENDPROPERTIES\r\nCHARS 5\r\nCOMMENT the letters\r\n"
    "STARTCHAR A-caps\r\nENCODING 65\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\nBBX 3 4 1 0\r\n"
    "BITMAP\r\n40\r\na0\r\ne0\r\na0\r\nENDCHAR\r\n"
    "STARTCHAR Alpha\r\nENCODING 913\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\nBBX 3 4 1 0\r\n"
    "BITMAP\r\n40\r\nA0\r\nE0\r\nA0\r\nENDCHAR\r\n"
    "STARTCHAR uni0041_030A\r\nENCODING -1\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\nBBX 3 6 1 0\r\n"
    "BITMAP\r\n40\r\n00\r\n40\r\na0\r\ne0\r\na0\r\nENDCHAR\r\n"
    "STARTCHAR .notdef\r\nENCODING -1 7\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\nVVECTOR 0 0\r\n"
    "BBX 5 8 0 0\r\nBITMAP\r\nf8\r\n88\r\n88\r\n88\r\n88\r\n88\r\n88\r\nf8\r\nENDCHAR\r\n"
    "COMMENT a descender\r\n"
    "STARTCHAR g\r\nENCODING 103\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\nBBX 2 3 0 -2\r\n"
    "BITMAP\r\nC0\r\n40\r\nC0\r\nENDCHAR\r\nENDFONT\r\n";

// In codes of its own (KOI8-R): one by ENCODING, one as "-1 n".
const std::string koiBdf =
    "STARTFONT 2.1\nCOMMENT KOI8-R, two glyphs\nFONT -misc-koi-medium-r-normal--2-20-75-75-c-80-"
    "koi8-r\nSIZE 2 75 75\nFONTBOUNDINGBOX 8 2 0 0\nSTARTPROPERTIES 2\n"
    "CHARSET_REGISTRY \"KOI8\"\nCHARSET_ENCODING \"R\"\nENDPROPERTIES\nCHARS 2\n"
    "STARTCHAR a\nENCODING 193\nSWIDTH 800 0\nDWIDTH 8 0\nBBX 8 2 0 0\nBITMAP\n81\n42\nENDCHAR\n"
    "STARTCHAR be\nENCODING -1 194\nSWIDTH 800 0\nDWIDTH 8 0\nBBX 8 2 0 0\nBITMAP\n24\n18\n"
    "ENDCHAR\nENDFONT\n";

std::vector<uint8_t> le32Bytes(std::vector<uint8_t> b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

// A PSF2 as other tools may make one: a 40-byte header, a flag of no
// meaning here, table entries not in the writer's order (a sequence before
// a single character, an empty sequence, a broken UTF-8 byte) and bytes after
// the table.
std::vector<uint8_t> oddPsf2() {
    std::vector<uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
    for (uint32_t v : {0u, 40u, 0x80000001u, 256u, 3u, 3u, 8u}) b = le32Bytes(b, v);
    b.insert(b.end(), {'e', 'x', 't', 'r', 'a', 1, 2, 3});
    for (int g = 0; g < 256; ++g) b.insert(b.end(), {static_cast<uint8_t>(g), 0x55, 0xAA});
    for (int g = 0; g < 256; ++g) {
        if (g == 0x41) b.insert(b.end(), {0xFE, 'A', 0xCC, 0x8A, 'A', 0xFE});
        if (g == 0x42) b.insert(b.end(), {'B', 0xC0, 'b'});
        if (g == 0x43) b.insert(b.end(), {'C', 'C'});
        b.push_back(0xFF);
    }
    b.insert(b.end(), {'t', 'a', 'i', 'l'});
    return b;
}

// PSF1 with a table and sequences (mode 06h), one entry holding half of a UTF-16 pair.
std::vector<uint8_t> tabledPsf1() {
    std::vector<uint8_t> b = {0x36, 0x04, 0x06, 0x08};
    for (int g = 0; g < 256 * 8; ++g) b.push_back(static_cast<uint8_t>(g * 13));
    for (int g = 0; g < 256; ++g) {
        if (g == 0x41) b.insert(b.end(), {0x41, 0x00, 0xFE, 0xFF, 0x41, 0x00, 0x0A, 0x03});
        if (g == 0x42) b.insert(b.end(), {0x42, 0x00, 0xBB, 0xDA});
        if (g == 0xC4) b.insert(b.end(), {0x00, 0x25});
        b.insert(b.end(), {0xFF, 0xFF});
    }
    return b;
}

struct AsRead {
    const char* what;
    Format format;
    std::vector<uint8_t> bytes;
    int rawHeight = 0;
};

std::vector<AsRead> asReadCases() {
    const Font f512 = fontformats::readPsf(psf2(512, tableOf512())).font;
    std::vector<uint8_t> psf1of512, psf1Plain, psf32, raw16, fnt, png512, png256, bdfOurs, bdf512;
    fontformats::writePsf(f512, true, psf1of512);
    fontformats::writePsf(patternFont(16), true, psf1Plain);
    psf1Plain[2] = 0;  // no table
    psf1Plain.resize(4 + 256 * 16);
    fontformats::writePsf(patternFont(32), false, psf32);
    fontformats::writeRaw(patternFont(16), raw16);
    fontformats::writeFontFile(cp437View(patternFont(14), fontformats::Cp437Way::asStored), fnt);
    fontformats::writePng(f512, png512);
    fontformats::writePng(patternFont(16), png256);
    fontformats::writeBdf(patternFont(16), "pattern", bdfOurs);
    fontformats::writeBdf(f512, "ours", bdf512);
    return {
        {"PSF1 without a table", Format::psf, psf1Plain},
        {"PSF1 with a table and sequences", Format::psf, tabledPsf1()},
        {"PSF1 of 512 glyphs", Format::psf, psf1of512},
        {"PSF2 of 512 glyphs with sequences", Format::psf, psf2(512, tableOf512())},
        {"PSF2 of another tool", Format::psf, oddPsf2()},
        {"PSF2 gzipped", Format::psf, gzipped(oddPsf2())},
        {"PSF2 of 32 rows", Format::psf, psf32},
        {"raw .f16", Format::raw, raw16, 16},
        {"font file", Format::fontFile, fnt},
        {"PNG sheet with its table", Format::png, png512},
        {"PNG sheet of 256 glyphs", Format::png, png256},
        {"BDF of this writer", Format::bdf, bdfOurs},
        {"BDF of this writer, 512 glyphs with sequences", Format::bdf, bdf512},
        {"BDF of another tool", Format::bdf, bytesOf(handBdf)},
        {"BDF in codes of its own", Format::bdf, bytesOf(koiBdf)},
    };
}

// Read, its details through their record, written back: the same bytes
// (a gzipped file the same bytes unpacked: zlib may pack them otherwise).
TEST(WrittenAsRead, GivesTheSameBytesInEveryFormat) {
    for (const AsRead& c : asReadCases()) {
        fontformats::ReadOptions options;
        options.height = c.rawHeight;
        const ReadResult read = fontformats::readFont(c.format, c.bytes, options);
        ASSERT_EQ(read.error, "") << c.what;
        const Font font = throughDetails(read.font, read.font.glyphs.size());
        EXPECT_EQ(font.source.format, c.format) << c.what << ": saved back as it came";
        const std::vector<uint8_t> out = writtenAsRead(c.format, font);
        if (font.source.gzip)
            EXPECT_EQ(gunzipped(out), gunzipped(c.bytes)) << c.what;
        else
            EXPECT_EQ(std::string(out.begin(), out.end()),
                      std::string(c.bytes.begin(), c.bytes.end()))
                << c.what;
    }
}

// A record that is not one refuses to decode and leaves the font as it was;
// glyphs past those the record knows get no details.
TEST(FontDetails, RefuseABadRecordAndGiveAddedGlyphsNothing) {
    const Font read = fontformats::readBdf(bytesOf(koiBdf)).font;
    std::vector<uint8_t> record = fontformats::encodeFontDetails(read);
    Font font;
    font.glyphs.resize(3);
    const Font before = font;
    for (std::vector<uint8_t> bad :
         {std::vector<uint8_t>{}, bytesOf("GlDt"), truncated(record, record.size() - 1)}) {
        EXPECT_FALSE(fontformats::decodeFontDetails(bad, font));
        EXPECT_TRUE(font == before);
        EXPECT_FALSE(font.source.format);
    }
    record[4] = 2;  // a later version
    EXPECT_FALSE(fontformats::decodeFontDetails(record, font));
    record[4] = 1;
    ASSERT_TRUE(fontformats::decodeFontDetails(record, font));
    EXPECT_EQ(font.registry, "KOI8-R");
    EXPECT_EQ(font.glyphs[1].code, 194);
    EXPECT_EQ(font.glyphs[2].code, -1);
    EXPECT_EQ(font.source.format, Format::bdf);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// An edited BDF: only the changed glyph's BBX and bitmap are made anew (for
// the whole cell, in the file's line ends); an added glyph gets an entry of
// this writer's own with the file's widths, and CHARS counts it; a new
// height gives the cell its new rows below the baseline.
TEST(WrittenAsRead, ABdfChangesOnlyWhatWasEdited) {
    const ReadResult read = fontformats::readBdf(bytesOf(handBdf));
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.font.glyphs.size(), 4u) << "A and Alpha are one glyph";
    Font font = throughDetails(read.font, 5);
    font.glyphs[3].rows[9] = 0x81;  // g
    font.glyphs[4].rows = {0, 0, 0, 0, 0, 0xFF};
    font.glyphs[4].characters = {U"\u2500"};
    std::vector<uint8_t> out = writtenAsRead(Format::bdf, font);
    std::string expected = replaced(handBdf, "CHARS 5\r\n", "CHARS 6\r\n");
    expected =
        replaced(expected, "BBX 2 3 0 -2\r\nBITMAP\r\nC0\r\n40\r\nC0\r\nENDCHAR\r\n",
                 "BBX 8 10 0 -2\r\nBITMAP\r\n00\r\n00\r\n00\r\n00\r\n00\r\n00\r\n00\r\nC0\r\n"
                 "40\r\n81\r\nENDCHAR\r\n");
    expected =
        replaced(expected, "ENDFONT\r\n",
                 "STARTCHAR uni2500\r\nENCODING 9472\r\nSWIDTH 600 0\r\nDWIDTH 6 0\r\n"
                 "BBX 8 10 0 -2\r\nBITMAP\r\n00\r\n00\r\n00\r\n00\r\n00\r\nFF\r\n00\r\n00\r\n"
                 "00\r\n00\r\nENDCHAR\r\nENDFONT\r\n");
    EXPECT_EQ(std::string(out.begin(), out.end()), expected);
    ReadResult again = fontformats::readBdf(out);
    ASSERT_EQ(again.error, "");
    EXPECT_TRUE(again.font == font);

    // A glyph that lost a character loses that entry; Ctrl+U's new one is added.
    font.glyphs[0].characters = {U"A", U"\u00C4"};
    out = writtenAsRead(Format::bdf, font);
    again = fontformats::readBdf(out);
    ASSERT_EQ(again.error, "");
    EXPECT_EQ(again.font.glyphs[0].characters, font.glyphs[0].characters);
    EXPECT_EQ(std::string(out.begin(), out.end()).find("STARTCHAR Alpha"), std::string::npos);

    // Two rows taller: the cell grows below, every glyph is drawn anew in it.
    font.height = 12;
    out = writtenAsRead(Format::bdf, font);
    again = fontformats::readBdf(out);
    ASSERT_EQ(again.error, "");
    EXPECT_TRUE(again.font == font) << std::string(out.begin(), out.end());
    EXPECT_NE(std::string(out.begin(), out.end()).find("FONTBOUNDINGBOX 6 12 0 -4\r\n"),
              std::string::npos);
}

// --- XBIN ---

// The font of an XBIN, whatever else the art holds (a palette, packed or
// plain image data, a SAUCE record after it), glyph g at g; a file whose
// header, palette, font or image data the length cuts short, or that says
// what cannot be, is refused with a reason, however large it says it is.
TEST(XbinFonts, TheArtsFontIsReadOrTheFileRefusedWithAReason) {
    using namespace xbintest;
    // 4 x 2 cells packed in each of the four kinds of run: two pairs as they
    // are, one character for two attributes, one attribute for two
    // characters, one pair twice.
    const std::string runs = std::string(
                                 "\x01"
                                 "A\x07"
                                 "B\x07",
                                 5) +
                             "\x41"
                             "C\x07\x01" +
                             "\x81\x1F"
                             "DE" +
                             "\xC1"
                             "F\x4E";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int glyphs, height;  // read; or
        const char* says;    // the refusal
    };
    const auto cut = [](std::vector<uint8_t> b, size_t size) {
        b.resize(size);
        return b;
    };
    const std::vector<uint8_t> big = [] {
        std::vector<uint8_t> b = art(80, 25, 16, font, rows(256, 16), std::string(4000, '\0'));
        b.resize(fontformats::maxInputBytes + 1);
        return b;
    }();
    const Case cases[] = {
        {"256 glyphs, palette, plain image, SAUCE after",
         art(2, 2, 16, palette | font, rows(256, 16),
             "A\x07"
             "B\x07"
             "C\x07"
             "D\x07",
             "\x1ASAUCE00 and the rest"),
         256, 16, nullptr},
        {"512 glyphs, no palette, packed image",
         art(4, 2, 8, font | packed | chars512, rows(512, 8), runs), 512, 8, nullptr},
        {"a font and no image", art(0, 0, 1, font, rows(256, 1)), 256, 1, nullptr},
        {"32 rows, palette, packed", art(4, 2, 32, palette | font | packed, rows(256, 32), runs),
         256, 32, nullptr},
        {"no font",
         art(2, 1, 16, palette, {},
             "A\x07"
             "B\x07"),
         0, 0, "this XBIN has no font of its own (its font flag is not set)"},
        {"font of 0 rows", art(0, 0, 0, font, {}), 0, 0, "XBIN font of 0 rows a glyph"},
        {"font of 33 rows", art(0, 0, 33, font, rows(256, 33)), 0, 0, "33 rows a glyph; 1 to 32"},
        {"header cut", {'X', 'B', 'I', 'N', 0x1A, 80, 0}, 0, 0, "XBIN header ends early"},
        {"palette cut", cut(art(0, 0, 16, palette | font, {}), 30), 0, 0,
         "XBIN palette ends early"},
        {"512 glyphs cut at 256", art(0, 0, 16, font | chars512, rows(256, 16)), 0, 0,
         "XBIN font of 512 glyphs of 16 rows ends early: 8192 bytes declared, 4096 there"},
        {"plain image cut", art(80, 25, 8, font, rows(256, 8), std::string(100, 'x')), 0, 0,
         "XBIN image of 80 x 25 characters ends early: 4000 bytes declared, 100 there"},
        {"packed image one run short",
         art(4, 2, 8, font | packed, rows(256, 8), runs.substr(0, 13)), 0, 0,
         "compressed XBIN image of 4 x 2 characters ends early, after 6 of them"},
        {"packed run cut inside", art(4, 2, 8, font | packed, rows(256, 8), runs.substr(0, 15)), 0,
         0, "after 6 of them"},
        {"65535 x 65535 packed in a few bytes",
         art(65535, 65535, 8, font | packed, rows(256, 8), std::string(300, '\xFF')), 0, 0,
         "compressed XBIN image of 65535 x 65535 characters ends early"},
        {"larger than 4 MB", big, 0, 0, "larger than 4 MB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fontformats::formatFromContent(c.bytes), Format::xbin) << c.what;
        const ReadResult read = fontformats::readFont(Format::xbin, c.bytes, {});
        if (c.says) {
            EXPECT_NE(read.error.find(c.says), std::string::npos)
                << c.what << ": \"" << read.error << "\"";
            continue;
        }
        ASSERT_EQ(read.error, "") << c.what;
        EXPECT_EQ(read.info.format, "XBIN");
        EXPECT_EQ(read.font.height, c.height) << c.what;
        ASSERT_EQ(read.font.glyphs.size(), static_cast<size_t>(c.glyphs)) << c.what;
        std::vector<uint8_t> got;
        fontformats::writeRaw(read.font, got);
        EXPECT_EQ(got, rows(c.glyphs, c.height)) << c.what;
    }
}

}  // namespace
