// The Linux virtual console as the text screen: cleared with ANSI sequences,
// given its font through KDFONTOP.
//
// Standard output counts as a virtual console when it is a terminal and the
// console driver answers KDGKBTYPE on it. Only the virtual console driver
// knows that request, so pseudo terminals, serial lines, pipes and files are
// told apart without looking at device numbers, and /dev/console or /dev/tty0
// count when they lead to a virtual console.
#include "platform/host/linux_console/linux_console.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fontfile/formats/font.h"
#include "platform/host/linux_console/linux_console_testing.h"
#include "text/cp437.h"

namespace host {

namespace {

int systemIsTerminal(int fd) {
    return isatty(fd);
}
int systemIoctl(int fd, unsigned long request, void* argument) {
    return ::ioctl(fd, request, argument);
}
ssize_t systemWrite(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

ConsoleCalls calls = {systemIsTerminal, systemIoctl, systemWrite};

// Attributes back to grey on black, cursor home, whole screen erased.
constexpr char clearSequence[] = "\033[0m\033[H\033[2J";
// The console takes up to 512 glyphs of 8 columns.
constexpr int largestGlyphCount = 512;
constexpr unsigned glyphWidth = 8;

bool writeAll(const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = calls.write(consoleDescriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The console shows a Unicode character with the glyph its map names. A
// font of 256 glyphs is in code page 437 order, so the map becomes that code
// page's: each code's own character and its usual equivalents. Without it a
// UTF-8 console would go on showing characters through the old font's map.
bool setUnicodeMap(std::vector<unipair>& pairs) {
    unimapinit clear{};
    if (calls.ioctl(consoleDescriptor, PIO_UNIMAPCLR, &clear) != 0) return false;
    unimapdesc map{};
    map.entry_ct = static_cast<unsigned short>(pairs.size());
    map.entries = pairs.data();
    return calls.ioctl(consoleDescriptor, PIO_UNIMAP, &map) == 0;
}

bool setCp437UnicodeMap() {
    std::vector<unipair> pairs;
    for (int code = 0; code < fontformats::glyphCount; ++code)
        pairs.push_back({static_cast<unsigned short>(cp437Characters[code]),
                         static_cast<unsigned short>(code)});
    for (size_t i = 0; i < cp437EquivalentCount; ++i)
        pairs.push_back(
            {static_cast<unsigned short>(cp437Equivalents[i].character), cp437Equivalents[i].code});
    return setUnicodeMap(pairs);
}

// The console's refusal of a font, for "cannot load the font into this
// console: <why>".
Error refused(std::string why) {
    return {"cannot load the font into this console", std::move(why), ""};
}

}  // namespace

ConsoleCalls setConsoleCalls(const ConsoleCalls& replacement) {
    ConsoleCalls previous = calls;
    calls = replacement;
    return previous;
}

bool stdoutIsVirtualConsole() {
    if (!calls.isTerminal(consoleDescriptor)) return false;
    unsigned char keyboardType = 0;
    return calls.ioctl(consoleDescriptor, KDGKBTYPE, &keyboardType) == 0;
}

void clearVirtualConsole() {
    // Text already written through stdio must reach the screen before it is cleared.
    std::fflush(stdout);
    writeAll(clearSequence, sizeof clearSequence - 1);
}

Failure loadVirtualConsoleFont(const uint8_t* table, int count, int height) {
    if (count < 1 || count > largestGlyphCount)
        return refused("a console font has 1 to " + std::to_string(largestGlyphCount) +
                       " glyphs, not " + std::to_string(count));
    if (height < 1 || height > consoleGlyphSlotRows)
        return refused("a console glyph has 1 to " + std::to_string(consoleGlyphSlotRows) +
                       " rows, not " + std::to_string(height));
    std::vector<unsigned char> slots(static_cast<size_t>(count) * consoleGlyphSlotRows, 0);
    for (int c = 0; c < count; ++c)
        std::memcpy(&slots[static_cast<size_t>(c) * consoleGlyphSlotRows],
                    table + static_cast<size_t>(c) * height, static_cast<size_t>(height));

    console_font_op request{};
    request.op = KD_FONT_OP_SET;
    request.flags = 0;
    request.width = glyphWidth;
    request.height = static_cast<unsigned>(height);
    request.charcount = static_cast<unsigned>(count);
    request.data = slots.data();
    if (calls.ioctl(consoleDescriptor, KDFONTOP, &request) != 0)
        return refused(std::strerror(errno));
    if (count == fontformats::glyphCount && !setCp437UnicodeMap())
        return refused(std::string("cannot set its Unicode map: ") + std::strerror(errno));
    return std::nullopt;
}

Failure setVirtualConsoleMap(const std::vector<WholeFont::Entry>& map) {
    std::vector<unipair> pairs;
    for (const WholeFont::Entry& e : map)
        if (e.character <= 0xFFFF)
            pairs.push_back({static_cast<unsigned short>(e.character), e.glyph});
    if (pairs.size() > 0xFFFF) pairs.resize(0xFFFF);
    if (setUnicodeMap(pairs)) return std::nullopt;
    return refused(std::string("cannot set its Unicode map: ") + std::strerror(errno));
}

}  // namespace host
