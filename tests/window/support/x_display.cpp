/*
 * Starts a private Xvfb and other child processes, runs X command-line tools against that display,
 * and turns their window dumps into RGB images and PNG files. XServer::start has to succeed before
 * display() names a server; its Child member then owns the process, which is stopped and reaped on
 * destruction. runXClient handles short-lived tools by itself, collecting their output through a
 * pipe under a deadline. screenshot passes the output of xwd to parseXwd, and windowPoint gives
 * the place in such an image where an emulated pixel should be looked up.
 */
#include "tests/window/support/x_display.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The result points into the strings' own buffers, so `strings` must stay alive and unchanged
// until execve has used it. The null at the end is how execve finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// In a freshly forked child: die with the parent, and keep only the standard
// streams and `keepFd` open.
void prepareChild(int keepFd) {
    // Linux keeps this setting across execve, so it also holds for the program that replaces the
    // child.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A pipe's write end left open in an unrelated child would keep the reader from seeing the end
    // of the data.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd) close(fd);
}

// An empty path means /dev/null. If the file cannot be opened, `target` stays what it was.
void redirect(int target, const std::filesystem::path& path, int flags) {
    int fd = open(path.empty() ? "/dev/null" : path.c_str(), flags, 0644);
    if (fd >= 0) {
        dup2(fd, target);
        close(fd);
    }
}

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The 8-bit value of the colour channel `mask` selects in `pixel`.
uint8_t channel(uint32_t pixel, uint32_t mask) {
    // Without this test the loop below would never end, as a zero mask has no set bit to find.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // Scales a channel of any width to 0 to 255: with mask 0xF800 the shift is 11 and max is 31,
    // so 31 gives 255 and 16 gives 131. The mask's bits must be contiguous.
    uint32_t max = mask >> shift;
    uint32_t value = (pixel & mask) >> shift;
    return static_cast<uint8_t>(value * 255 / max);
}

// The CRC-32 that PNG uses, with a table filled on the first call. The inversions at the start and
// end cancel between calls, so passing an earlier result as `crc` continues over further data.
uint32_t crc32(const unsigned char* data, size_t length, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBigEndian32(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// The length counts the data alone, while the checksum covers the type and the data. `type` must
// have four characters; empty data gives a valid chunk of length 0, as IEND needs.
void pngChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian32(out, crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
}

}  // namespace

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        size_t end = dirs.find(':', start);
        // At the last entry `end` is npos, which as a length takes the rest of the string. Empty
        // entries, as in "/bin::/usr/bin", are skipped and not read as the current directory.
        std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (end == std::string::npos) return {};
        start = end + 1;
    }
}

std::string missingWindowTools() {
    std::string missing;
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (findOnPath(tool).empty()) missing += std::string(missing.empty() ? "" : ", ") + tool;
    if (missing.empty()) return {};
    return "not installed: " + missing + " (Debian packages xvfb, xdotool, x11-apps)";
}

Child::~Child() {
    kill();
}

// True means only that the fork worked: a program that cannot be executed shows up later as exit
// status 127. An earlier child that still runs must be killed first, because its pid is
// overwritten here.
bool Child::start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  const std::filesystem::path& out, const std::filesystem::path& err, int keepFd) {
    std::vector<std::string> args = argv;
    std::vector<std::string> envs = env;
    auto argp = pointers(args);
    auto envp = pointers(envs);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Runs before the redirections, while `keepFd` still has the number it had in the parent.
        prepareChild(keepFd);
        redirect(0, {}, O_RDONLY);
        redirect(1, out, O_WRONLY | O_CREAT | O_TRUNC);
        redirect(2, err, O_WRONLY | O_CREAT | O_TRUNC);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    pid_ = pid;
    // Forgets the status of an earlier child, which wait() would otherwise return for the new one.
    status_.reset();
    return true;
}

bool Child::running() {
    return pid_ > 0 && !wait(0).has_value();
}

std::optional<int> Child::wait(int timeoutMs) {
    // A child can be reaped only once, so its status is kept for later calls. An empty result
    // means that no end was seen in time or that there is no child to wait for.
    if (status_) return status_;
    if (pid_ <= 0) return std::nullopt;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // An exit with 0 gives 0; an end by SIGKILL (9) gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        if (r < 0) return std::nullopt;
        // Tested after waitpid, so a timeout of 0 still makes one check; running() depends on
        // that.
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Child::kill() {
    // Once the child has been reaped its pid may belong to another process, so no signal may be
    // sent to it.
    if (pid_ <= 0 || status_) return;
    ::kill(pid_, SIGTERM);
    // SIGTERM gives the child 3 seconds to clean up. SIGKILL cannot be caught, so the wait after
    // it may block.
    if (!wait(3000)) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = 128 + SIGKILL;
    }
}

bool XServer::start(int width, int height) {
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Tries displays :91 to :190 in turn, with a new pipe and a new process for each, until one
    // server reports that it is ready.
    for (int number = 91; number < 191; ++number) {
        int ready[2];
        if (pipe(ready) != 0) return false;
        // Xvfb writes its display number and a newline to the -displayfd descriptor once it
        // accepts clients. The tools connect and leave one after another, and -noreset keeps the
        // server from resetting when the last one goes.
        std::vector<std::string> argv{xvfb,         ":" + std::to_string(number),
                                      "-displayfd", std::to_string(ready[1]),
                                      "-nolisten",  "tcp",
                                      "-screen",    "0",
                                      screen,       "-noreset"};
        // Stops a server left from an earlier call of start(); within the loop the previous
        // attempt has been killed already.
        server_.kill();
        bool started = server_.start(argv, cleanEnvironment({}), {}, {}, ready[1]);
        // The child now holds the only write end that matters, so if Xvfb exits the read below
        // sees the end of the pipe at once instead of waiting out the 20 seconds.
        close(ready[1]);
        std::string answer;
        auto deadline = Clock::now() + std::chrono::seconds(20);
        while (started && answer.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd fd{ready[0], POLLIN, 0};
            // Waits in steps of 100 ms so that the deadline is tested again even if nothing
            // arrives.
            if (poll(&fd, 1, 100) <= 0) continue;
            char buf[32];
            ssize_t n = read(ready[0], buf, sizeof buf);
            if (n <= 0) break;  // ended without a display: that number is taken
            answer.append(buf, static_cast<size_t>(n));
        }
        close(ready[0]);
        if (answer.find('\n') != std::string::npos && server_.running()) {
            // The number comes from the server's own answer: "91\n" gives ":91", as atoi stops at
            // the newline.
            display_ = ":" + std::to_string(std::atoi(answer.c_str()));
            return true;
        }
        server_.kill();
    }
    return false;
}

std::vector<std::string> cleanEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Finding a string at position 0 with rfind is a prefix test. The "=" restricts a match to
        // that one variable, while GLYM_ drops the whole family, so settings in the tester's shell
        // cannot change the program under test.
        if (entry.rfind("GLYM_", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 ||
            entry.rfind("WAYLAND_DISPLAY=", 0) == 0 || entry.rfind("SDL_VIDEODRIVER=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    // Appended as given: an inherited variable of the same name that was not dropped above stays
    // in the list too.
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The status is -1 when the pipe or the fork failed or the time ran out; output read before a
// timeout is still returned.
CommandResult runXClient(const std::string& display, const std::vector<std::string>& argv,
                         int timeoutSeconds) {
    CommandResult result;
    std::vector<std::string> args = argv;
    // execve does not search PATH, so a bare name is resolved here. A tool that is not found
    // becomes an empty path, execve fails, and the status is 127.
    if (!args.empty() && args[0].find('/') == std::string::npos) args[0] = findOnPath(args[0]);
    std::vector<std::string> envs = cleanEnvironment({"DISPLAY=" + display});
    auto argp = pointers(args);
    auto envp = pointers(envs);
    int outPipe[2];
    if (pipe(outPipe) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        // Must come before prepareChild, which closes both of the pipe's own descriptors; standard
        // output is then the only one left on it.
        dup2(outPipe[1], 1);
        prepareChild(-1);
        redirect(0, {}, O_RDONLY);
        redirect(2, {}, O_WRONLY);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(outPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        return result;
    }
    auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    for (;;) {
        // The time left is worked out anew each round, so a client that keeps writing cannot
        // extend its limit.
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd fd{outPipe[0], POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
        char buf[65536];
        ssize_t n = read(outPipe[0], buf, sizeof buf);
        if (n <= 0) break;
        result.out.append(buf, static_cast<size_t>(n));
    }
    close(outPipe[0]);
    // Without the kill, the waitpid below could block on a client that hangs.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = timedOut            ? -1
                    : WIFEXITED(status) ? WEXITSTATUS(status)
                                        : 128 + WTERMSIG(status);
    return result;
}

bool parseXwd(const std::string& data, RgbImage* image) {
    constexpr size_t headerFields = 25;
    // The fixed part of the header is 25 big-endian fields of 4 bytes, so anything under 100 bytes
    // is refused before it is read.
    if (data.size() < headerFields * 4) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    uint32_t field[headerFields];
    for (size_t i = 0; i < headerFields; ++i) field[i] = bigEndian32(bytes + 4 * i);
    const uint32_t headerSize = field[0], version = field[1], format = field[2];
    const uint32_t width = field[4], height = field[5], byteOrder = field[7];
    const uint32_t bitsPerPixel = field[11], bytesPerLine = field[12];
    const uint32_t redMask = field[14], greenMask = field[15], blueMask = field[16];
    const uint32_t colours = field[19];
    constexpr uint32_t zPixmap = 2, xwdVersion = 7, colourEntrySize = 12;
    if (version != xwdVersion || format != zPixmap || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return false;
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
    // The pixels follow the header, whose stated size includes the window's name, and the colour
    // table. A header of 107 bytes with 256 colours puts them at 107 + 3072 = 3179.
    const size_t start = size_t{headerSize} + size_t{colours} * colourEntrySize;
    // Refuses a dump that was cut short. The sums are done in size_t so that large header values
    // do not wrap at 32 bits.
    if (start + size_t{bytesPerLine} * height > data.size()) return false;
    const size_t bytesPerPixel = bitsPerPixel / 8;
    // A row may be longer than its pixels, because of padding, but not shorter: 960 pixels of 32
    // bits need 3840 bytes.
    if (bytesPerLine < width * bytesPerPixel) return false;

    // The image is first changed here, after every check, so a refused dump leaves the caller's
    // image as it was.
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->pixels.assign(size_t{width} * height, Rgb{});
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = bytes + start + size_t{y} * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + x * bytesPerPixel;
            uint32_t pixel = 0;
            // Takes the most significant byte first: 33 22 11 00 (hex) with byteOrder 0 becomes
            // 0x00112233, from which a red mask of 0xFF0000 selects 0x11.
            for (size_t i = 0; i < bytesPerPixel; ++i) {
                size_t index = byteOrder == 0 ? bytesPerPixel - 1 - i : i;  // 0: LSB first
                pixel = (pixel << 8) | p[index];
            }
            image->pixels[size_t{y} * width + x] = {
                channel(pixel, redMask), channel(pixel, greenMask), channel(pixel, blueMask)};
        }
    }
    return true;
}

bool askWindowToClose(const std::string& display, const std::string& windowId) {
    // The X library is loaded here rather than linked: only this message
    // needs it, and the tools do the rest.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xlib) return false;
    auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
    auto internAtom =
        reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(xlib, "XInternAtom"));
    auto sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
        dlsym(xlib, "XSendEvent"));
    auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(xlib, "XSync"));
    auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XCloseDisplay"));
    bool sent = false;
    // Nothing is called unless all five functions were found; otherwise the result is false.
    if (openDisplay && internAtom && sendEvent && sync && closeDisplay) {
        if (Display* x = openDisplay(display.c_str())) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            // The id is the decimal text that xdotool prints; stoul throws if it does not start
            // with a number.
            event.xclient.window = std::stoul(windowId);
            event.xclient.message_type = internAtom(x, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(internAtom(x, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            // With an empty event mask the X server delivers the event to the client that created
            // the window. True means that the message was sent, not that the window has closed.
            sent = sendEvent(x, event.xclient.window, False, NoEventMask, &event) != 0;
            // XSendEvent only queues the request; this flushes it and waits until the server has
            // processed it.
            sync(x, False);
            closeDisplay(x);
        }
    }
    dlclose(xlib);
    return sent;
}

// `image` changes only on success, so a caller that polls keeps its last good picture when a
// capture fails.
bool screenshot(const std::string& display, const std::string& windowId, RgbImage* image) {
    CommandResult dump = runXClient(display, {"xwd", "-id", windowId, "-silent"});
    return dump.status == 0 && parseXwd(dump.out, image);
}

bool writePng(const RgbImage& image, const std::filesystem::path& path) {
    std::string raw;
    // Each row takes one filter byte and three bytes per pixel: 960 x 720 gives 720 * 2881 =
    // 2074320 bytes.
    raw.reserve(static_cast<size_t>(image.height) * (1 + 3 * static_cast<size_t>(image.width)));
    for (int y = 0; y < image.height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < image.width; ++x) {
            Rgb p = image.at(x, y);
            raw += static_cast<char>(p.r);
            raw += static_cast<char>(p.g);
            raw += static_cast<char>(p.b);
        }
    }
    // A zlib stream of stored (uncompressed) deflate blocks.
    std::string zlib = "\x78\x01";
    // A stored block gives its length in 16 bits, so this is the most it can hold; the 2074320
    // bytes of a 960 x 720 image need 32 blocks.
    constexpr size_t maxBlock = 65535;
    // The test for offset 0 lets an empty image through once, since the stream needs a final block
    // even without data.
    for (size_t offset = 0; offset < raw.size() || offset == 0; offset += maxBlock) {
        size_t length = std::min(maxBlock, raw.size() - offset);
        bool last = offset + length >= raw.size();
        // The block's header is a byte that is 1 for the last block, then the length and its
        // complement, both low byte first.
        zlib += static_cast<char>(last ? 1 : 0);
        zlib += static_cast<char>(length & 0xFF);
        zlib += static_cast<char>(length >> 8);
        zlib += static_cast<char>(~length & 0xFF);
        zlib += static_cast<char>((~length >> 8) & 0xFF);
        zlib.append(raw, offset, length);
        if (last) break;
    }
    // The Adler-32 checksum that ends a zlib stream. It runs over the raw bytes, not the blocks,
    // and is stored high byte first, unlike the block lengths.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian32(zlib, (b << 16) | a);

    std::string header;
    putBigEndian32(header, static_cast<uint32_t>(image.width));
    putBigEndian32(header, static_cast<uint32_t>(image.height));
    // The length is given explicitly because the zero bytes would otherwise end the string early.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", zlib);
    pngChunk(png, "IEND", "");
    std::ofstream f(path, std::ios::binary);
    f << png;
    return static_cast<bool>(f);
}

std::pair<int, int> windowPoint(int x, int y, int screenWidth, int screenHeight, int windowWidth,
                                int windowHeight) {
    int areaWidth, areaHeight;
    // Compares the shapes by cross-multiplying, which avoids rounding. A 1200 x 600 window (3600 >
    // 2400) is too wide: the area is 800 x 600 with left 200. One of 700 x 1000 is too tall: the
    // area is 700 x 525 with top 237.
    if (static_cast<long>(windowWidth) * 3 > static_cast<long>(windowHeight) * 4) {
        areaHeight = windowHeight;
        areaWidth = windowHeight * 4 / 3;
    } else {
        areaWidth = windowWidth;
        areaHeight = windowWidth * 3 / 4;
    }
    const int left = (windowWidth - areaWidth) / 2;
    const int top = (windowHeight - areaHeight) / 2;
    // Adding 0.5 aims at the middle of the scaled pixel, away from the edges where neighbours may
    // blend. For a 640-wide screen in a 1200 x 600 window, x 0 lands at 200 and x 639 at 999, the
    // area's first and last columns.
    return {left + static_cast<int>((x + 0.5) * areaWidth / screenWidth),
            top + static_cast<int>((y + 0.5) * areaHeight / screenHeight)};
}
