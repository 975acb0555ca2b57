// The DOS build's C library, built for the host over a fake of the DOS file
// services: formatting, the heap, the buffered streams and the saves of the
// DOS file layer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/libc/libc.h"
#include "platform/dos/libc/libc_testing.h"
#include "tests/doslibc/support/dos_layer/dos_save.h"
#include "tests/doslibc/support/fake_dos_io.h"
#include "tests/e2e/support/run_program.h"

namespace {

// Declared apart from its definition to carry the attribute, which lets the compiler check each
// call's arguments against its format.
std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* f, ...) {
    // The length check below holds only for results shorter than this buffer and without a NUL
    // character inside.
    char out[200];
    va_list args;
    va_start(args, f);
    const int length = dosc::vsnprintf(out, sizeof out, f, args);
    va_end(args);
    EXPECT_EQ(length, static_cast<int>(std::string(out).size()));
    return out;
}

// The formats the programs use, as the host's C library writes them.
TEST(DosFormat, WritesWhatTheProgramsFormat) {
    // Width and precision both come from the arguments: the width pads "ab" to five, and the
    // precision cuts "abcdef" to three in the next line.
    EXPECT_EQ(format("%-*.*s|", 5, 5, "ab"), "ab   |");
    EXPECT_EQ(format("%-*.*s|", 3, 3, "abcdef"), "abc|");
    EXPECT_EQ(format("CHARACTER HEIGHT %02d", 9), "CHARACTER HEIGHT 09");
    EXPECT_EQ(format("%02d", 16), "16");
    EXPECT_EQ(format("FONT NAME        %-40s|", "x.fnt"),
              "FONT NAME        x.fnt" + std::string(35, ' ') + "|");
    // A width alone pads but does not cut.
    EXPECT_EQ(format("%-4s|", "toolong"), "toolong|");
    EXPECT_EQ(format("%c%c", 17, 'A'),
              "\x11"
              "A");
    EXPECT_EQ(format("%d,%d,%d", 0, 255, -32768), "0,255,-32768");
    // The smallest long is written as a subtraction because 2147483648 does not fit a 32-bit long.
    EXPECT_EQ(format("%ld %ld", 2147483647L, -2147483647L - 1), "2147483647 -2147483648");
    // Zero padding goes between the sign and the digits, and the sign counts towards the width.
    EXPECT_EQ(format("%5d|%-5d|%05d", 42, 42, -42), "   42|42   |-0042");
    EXPECT_EQ(format("%u %x %X %04X", 65535u, 255u, 255u, 0x1Au), "65535 ff FF 001A");
    // A percent sign inside an argument is plain text and is not scanned again.
    EXPECT_EQ(format("%s %s", "a", "%d"), "a %d");
    EXPECT_EQ(format("100%%"), "100%");
    EXPECT_EQ(format("%*d|%-*d|", 4, 7, 3, 7), "   7|7  |");
}

TEST(DosFormat, CutsAtTheBufferAndCountsTheWhole) {
    char out[6];
    // "abcdef-12" has 9 characters, which is the value returned, though the buffer takes five and
    // the terminator.
    EXPECT_EQ(dosc::snprintf(out, sizeof out, "%s-%d", "abcdef", 12), 9);
    EXPECT_STREQ(out, "abcde");
    // A size of 1 has room for the terminator alone.
    EXPECT_EQ(dosc::snprintf(out, 1, "xyz"), 3);
    EXPECT_STREQ(out, "");
    // With size 0 nothing may be written, so a null buffer is allowed and the call just counts.
    EXPECT_EQ(dosc::snprintf(nullptr, 0, "%d", 1234), 4);
}

// The console's formatting goes through a small buffer in pieces: the whole
// text, however long, as the unlimited formatting gives it.
std::string formatInPieces(size_t bufferSize, const char* f, ...) {
    std::vector<char> buffer(bufferSize);
    std::string out;
    va_list args;
    va_start(args, f);
    const int length = dosc::vformatInPieces(
        buffer.data(), buffer.size(),
        [](const char* text, size_t count, void* to) {
            EXPECT_GT(count, 0u);
            static_cast<std::string*>(to)->append(text, count);
        },
        &out, f, args);
    va_end(args);
    EXPECT_EQ(length, static_cast<int>(out.size()));
    return out;
}

TEST(DosFormat, WritesTextOfAnyLengthInPieces) {
    const std::string text(1000, 'x');
    for (size_t size : {1, 7, 128, 2000}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(formatInPieces(size, "%s|%5d|%c", text.c_str(), 42, 'z'), text + "|   42|z");
        EXPECT_EQ(formatInPieces(size, "%-12s|", "ab"), "ab          |");
        EXPECT_EQ(formatInPieces(size, ""), "");
    }
}

// The block moves at every length and alignment, overlapping both ways,
// give what the host's own functions give.
TEST(DosMemory, BlockMovesMatchTheHostsAtEveryLengthAndAlignment) {
    // The furthest byte written is 48+11+39=98, so the bytes after it show a move that runs too
    // far.
    unsigned char pattern[112];
    // 37 is odd, so all 112 values differ and a move that is off by one byte shows.
    for (size_t i = 0; i < sizeof pattern; ++i) pattern[i] = static_cast<unsigned char>(i * 37 + 5);
    for (size_t length = 0; length <= 40; ++length)
        for (size_t from = 0; from < 4; ++from)
            for (size_t to = 0; to < 12; ++to) {
                SCOPED_TRACE(testing::Message() << length << " from " << from << " to " << to);
                unsigned char mine[112], theirs[112];
                std::memcpy(mine, pattern, sizeof mine);
                std::memcpy(theirs, pattern, sizeof theirs);
                // With `to` below or above `from` the blocks overlap in either direction, so
                // copying always forwards or always backwards would spoil some of them.
                dosc::memmove(mine + to, mine + from, length);
                std::memmove(theirs + to, theirs + from, length);
                // The whole arrays are compared, so a stray write outside the moved range fails as
                // well.
                ASSERT_EQ(std::memcmp(mine, theirs, sizeof mine), 0) << "memmove";
                std::memcpy(mine, pattern, sizeof mine);
                std::memcpy(theirs, pattern, sizeof theirs);
                // The source ends by byte 43 and the target starts at 48 or later: memcpy must not
                // be given overlapping blocks.
                dosc::memcpy(mine + 48 + to, mine + from, length);
                std::memcpy(theirs + 48 + to, theirs + from, length);
                ASSERT_EQ(std::memcmp(mine, theirs, sizeof mine), 0) << "memcpy";
                // The fill value is above 255 on purpose, as memset must store its low byte alone:
                // 0x1A0+40=0x1C8 fills with C8h.
                dosc::memset(mine + to, static_cast<int>(0x1A0 + length), length);
                std::memset(theirs + to, static_cast<int>(0x1A0 + length), length);
                ASSERT_EQ(std::memcmp(mine, theirs, sizeof mine), 0) << "memset";
                if (length > 0) {
                    // Only the last byte differs now, so a comparison that stops early misses it.
                    // The bytes differ in the top bit, so comparing them as signed would give the
                    // wrong sign.
                    theirs[to + length - 1] ^= 0x80;
                    const int sign = std::memcmp(mine + to, theirs + to, length);
                    // The C standard promises only the sign of memcmp, so the host's result is
                    // reduced to -1 or 1, the exact values expected here.
                    EXPECT_EQ(dosc::memcmp(mine + to, theirs + to, length), sign < 0 ? -1 : 1);
                    EXPECT_EQ(dosc::memcmp(mine + to, mine + to, length), 0);
                }
            }
}

TEST(DosHeap, FirstFitSplitsAndMergesBack) {
    alignas(16) static unsigned char arena[4096];
    dosc::heapInit(arena, sizeof arena);
    const size_t whole = dosc::heapFreeBytes();
    // The heap's own bookkeeping comes out of the arena, so slightly less than 4096 bytes is free.
    EXPECT_GT(whole, 4000u);
    void* a = dosc::malloc(1000);
    void* b = dosc::malloc(1000);
    void* c = dosc::malloc(1000);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a < b && b < c);
    EXPECT_EQ(dosc::malloc(2000), nullptr) << "more than is left";
    // Fills b to its last byte, so that a block handed out too short would damage what follows it.
    dosc::memset(b, 0x55, 1000);
    dosc::free(b);
    // The freed block is the first that fits.
    void* d = dosc::malloc(500);
    EXPECT_EQ(d, b);
    // The order tries merging on both sides: c joins the free space around it, then d, freed last,
    // closes the gap between a and the rest of b's old block.
    dosc::free(a);
    dosc::free(c);
    dosc::free(d);
    dosc::free(nullptr);
    EXPECT_EQ(dosc::heapFreeBytes(), whole) << "the blocks merged back into one";
    // The free count could be right with the space still in pieces; one request for all of it
    // succeeds only if it is a single block, starting where a did.
    void* all = dosc::malloc(whole);
    EXPECT_EQ(all, static_cast<void*>(arena + (static_cast<unsigned char*>(a) - arena)));
    dosc::free(all);
    // The editor's stores: 5000 bytes and 4096 bytes do not fit in 4 KB.
    EXPECT_EQ(dosc::malloc(5000), nullptr);
}

class DosStreams : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        fakeDosFailWritesAfter(-1);
    }
    void TearDown() override {
        fakeDosFailWritesAfter(-1);
        for (FakeDosCall call : {FakeDosCall::close, FakeDosCall::commit, FakeDosCall::rename})
            fakeDosFailCall(call, -1);
        std::filesystem::current_path(previous_);
    }
    TempDir dir_;
    std::filesystem::path previous_;
};

TEST_F(DosStreams, BinaryWritesAreBufferedAndReadBack) {
    std::string data;
    // The values run through all 256 bytes, line feed and 1Ah included, so any translation in
    // binary mode would show.
    for (int i = 0; i < 3000; ++i) data += static_cast<char>(i * 7);
    DosFile* f = dosc::fopen("A.BIN", "wb+");
    ASSERT_NE(f, nullptr);
    const int callsBefore = fakeDosWriteCalls();
    for (char c : data) ASSERT_EQ(dosc::fwrite(&c, 1, 1, f), 1u);
    // Fewer than 15 calls for 3000 bytes means over 200 bytes a write.
    EXPECT_LT(fakeDosWriteCalls() - callsBefore, 15) << "one DOS write a buffer, not a byte";
    // The position must include bytes still waiting in the buffer.
    EXPECT_EQ(dosc::ftell(f), 3000);
    ASSERT_EQ(dosc::fclose(f), 0);
    EXPECT_TRUE(readFile(dir_ / "A.BIN") == data);

    f = dosc::fopen("A.BIN", "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(dosc::fseek(f, 0, SEEK_END_DOS), 0);
    EXPECT_EQ(dosc::ftell(f), 3000);
    ASSERT_EQ(dosc::fseek(f, 49, SEEK_SET_DOS), 0);
    std::string back;
    // c is an int so that the data byte FFh is told from the end of the file.
    for (int c; (c = dosc::fgetc(f)) != EOF_DOS;) {
        back += static_cast<char>(c);
        if (back.size() == 300) {
            // 49+300: the position follows the bytes handed out, not those read ahead from DOS.
            EXPECT_EQ(dosc::ftell(f), 349);
        }
    }
    EXPECT_TRUE(back == data.substr(49));
    // Reaching the end of the file is not an error.
    EXPECT_EQ(dosc::ferror(f), 0);
    EXPECT_EQ(dosc::fclose(f), 0);
}

TEST_F(DosStreams, TextModeWritesLineFeedsAsCrLf) {
    DosFile* f = dosc::fopen("T.TXT", "w+");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dosc::fputs("one\ntwo\n\n", f), 0);
    ASSERT_EQ(dosc::fclose(f), 0);
    EXPECT_EQ(readFile(dir_ / "T.TXT"), "one\r\ntwo\r\n\r\n");
    // Reopening with "wb" empties the file, and the line feed now stays a single byte.
    f = dosc::fopen("T.TXT", "wb");
    dosc::fputs("a\nb", f);
    dosc::fclose(f);
    EXPECT_EQ(readFile(dir_ / "T.TXT"), "a\nb");
}

// A seek that DOS refuses (before the start) leaves the stream where it was,
// the bytes read ahead included.
TEST_F(DosStreams, ARefusedSeekKeepsThePosition) {
    {
        std::ofstream out(dir_ / "R.BIN", std::ios::binary);
        out << "abcdefgh";
    }
    DosFile* f = dosc::fopen("R.BIN", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dosc::fgetc(f), 'a');
    // One byte has been read, so this would lead to position -4.
    EXPECT_NE(dosc::fseek(f, -5, SEEK_CUR_DOS), 0);
    EXPECT_EQ(dosc::ftell(f), 1);
    EXPECT_EQ(dosc::fgetc(f), 'b');
    // Two bytes on from position 2 is 4, the 'e'. The step counts from what the caller has read,
    // not from where DOS stands after reading ahead.
    EXPECT_EQ(dosc::fseek(f, 2, SEEK_CUR_DOS), 0);
    EXPECT_EQ(dosc::fgetc(f), 'e');
    dosc::fclose(f);
}

TEST_F(DosStreams, FailuresShow) {
    EXPECT_EQ(dosc::fopen("NONE.BIN", "rb"), nullptr);
    EXPECT_EQ(dosc::fopen("X.BIN", "a"), nullptr);
    // A write that fails is reported by the write, the flush or the close.
    DosFile* f = dosc::fopen("F.BIN", "wb+");
    ASSERT_NE(f, nullptr);
    fakeDosFailWritesAfter(300);
    std::string data(1000, 'x');
    const size_t written = dosc::fwrite(data.data(), 1, data.size(), f);
    EXPECT_LT(written, data.size());
    EXPECT_EQ(dosc::ferror(f), 1);
    EXPECT_NE(dosc::fclose(f), 0);
    // Two streams at a time (a file and the tests' key script).
    fakeDosFailWritesAfter(-1);
    std::vector<DosFile*> open;
    for (int i = 0; i < 2; ++i) {
        open.push_back(dosc::fopen(("S" + std::to_string(i)).c_str(), "wb"));
        ASSERT_NE(open.back(), nullptr);
    }
    EXPECT_EQ(dosc::fopen("S4", "wb"), nullptr);
    for (DosFile* s : open) EXPECT_EQ(dosc::fclose(s), 0);
    EXPECT_NE(dosc::fopen("S4", "wb"), nullptr);
}

// A save on DOS goes to GLYMnnnn.TMP, moves the old file aside to
// GLYMnnnn.OLD (DOS cannot rename over a file), then the new one in. When
// any step fails (the close, the last chance to report a write error; the
// commit; either rename), the save fails and the folder holds what it held:
// the old file under its own name, nothing else.
TEST_F(DosStreams, AFailingStepOfASaveLeavesTheOldFileInItsPlace) {
    const struct {
        const char* what;
        bool oldFile;
        FakeDosCall call;
        int nth;  // -1: nothing fails
    } cases[] = {
        {"nothing fails", true, FakeDosCall::close, -1},
        {"the close", true, FakeDosCall::close, 0},
        {"the commit", true, FakeDosCall::commit, 0},
        {"the old file's rename aside", true, FakeDosCall::rename, 0},
        {"the new file's rename", true, FakeDosCall::rename, 1},
        {"a new name's rename", false, FakeDosCall::rename, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove(entry.path());
        if (c.oldFile) std::ofstream("FONT.FNT", std::ios::binary) << "old";
        fakeDosFailCall(c.call, c.nth);
        const bool saved = dosSaveFile("FONT.FNT", "new contents");
        fakeDosFailCall(c.call, -1);
        EXPECT_EQ(saved, c.nth < 0);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            names.push_back(entry.path().filename().string());
        if (saved || c.oldFile) {
            EXPECT_EQ(names, std::vector<std::string>{"FONT.FNT"});
            EXPECT_EQ(readFile(dir_ / "FONT.FNT"), saved ? "new contents" : "old");
        } else {
            EXPECT_TRUE(names.empty()) << names[0];
        }
    }
}

// DOS reads and writes only the editor's font file: a font of another
// tool's format is recognised by its first bytes and refused (not read as a
// font file of some height), and a save to such a name is refused (not a
// font file under that name).
TEST_F(DosStreams, FontsOfOtherFormatsAreRefusedNotTakenForFontFiles) {
    const struct {
        const char* name;
        std::string start;
        bool refused;
    } reads[] = {
        {"A.PSF", std::string("\x36\x04\x02\x10", 4), true},
        {"B.PSF", "\x72\xB5\x4A\x86", true},
        {"C.GZ", "\x1F\x8B\x08", true},
        {"D.PNG", "\x89PNG\r\n", true},
        {"E.BDF", "STARTFONT 2.1\r\n", true},
        {"F.FNT", "GLYMORA definition file Made by the Glymora team\x1A", false},
        {"G.PSF", "STARTFON", false},  // a font file's size may start any way
    };
    for (const auto& r : reads) {
        std::ofstream(r.name, std::ios::binary) << r.start << std::string(3584, '\x55');
        EXPECT_EQ(dosRefusesToRead(r.name), r.refused) << r.name;
    }
    for (const char* name : {"X.PSF", "x.psf", "X.PSF.GZ", "X.BDF", "X.PNG", "DIR\\X.bdf"})
        EXPECT_TRUE(dosRefusesToSave(name)) << name;
    for (const char* name : {"X.FNT", "X.F16", "X.C", "PSF", "X.PSFX"})
        EXPECT_FALSE(dosRefusesToSave(name)) << name;
}

// A name DOS would cut (a part of more than 8.3 characters) is no name:
// the commands give their errors rather than use another file.
TEST(DosNames, OnlyEightThreePartsAreTaken) {
    for (const char* name : {"A", "FONT.FNT", "12345678.123", "C:X.F16", "..\\DIR\\A.B",
                             "./././C.FNT", "\\FONTS/A.FNT", "\x80\xE9.FNT"})
        EXPECT_TRUE(dosTakesName(name)) << name;
    for (const char* name :
         {"", "123456789.FNT", "A.FNTX", "A.B.C", "LONGFOLDER\\A.FNT", "A\\", ".FNT", "...", "C:"})
        EXPECT_FALSE(dosTakesName(name)) << name;
}

}  // namespace
