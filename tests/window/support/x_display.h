// A private X server (Xvfb) for window tests, the programs run on it, and
// screenshots of its windows taken the way a user's tools would (xwd).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The full path of a program found on PATH, or empty.
std::string findOnPath(const std::string& name);

// Why the window tests cannot run here (a missing tool), or empty.
std::string missingWindowTools();

// A child process that is killed and reaped when it goes out of scope, and
// dies with the test process if that is killed.
class Child {
  public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts `argv` with exactly `env` as its environment, standard input
    // from /dev/null and standard output and error into the given files
    // (/dev/null when empty). `keepFd` stays open in the child.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::filesystem::path& out = {}, const std::filesystem::path& err = {},
               int keepFd = -1);
    bool running();
    // Waits up to `timeoutMs` for the end; the exit status, or 128 + signal.
    std::optional<int> wait(int timeoutMs);
    void kill();
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Xvfb on the first free display from :91 on, stopped when this goes.
class XServer {
  public:
    XServer() = default;
    bool start(int width = 1280, int height = 1024);
    const std::string& display() const { return display_; }

  private:
    Child server_;
    std::string display_;
};

// The test's environment without GLYM_*, DISPLAY, WAYLAND_DISPLAY and
// SDL_VIDEODRIVER, plus `extra` (NAME=value strings).
std::vector<std::string> cleanEnvironment(const std::vector<std::string>& extra);

struct CommandResult {
    int status = -1;
    std::string out;
};

// Runs an X client (xdotool, xwd) on `display` and collects its output.
CommandResult runXClient(const std::string& display, const std::vector<std::string>& argv,
                         int timeoutSeconds = 10);

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads an X window dump (the XWD format that xwd writes) of a true-colour
// visual. Returns false when the data is not such a dump.
bool parseXwd(const std::string& data, RgbImage* image);

// Asks window `windowId` to close, as a window manager does when the user
// clicks its close button (a WM_DELETE_WINDOW message).
bool askWindowToClose(const std::string& display, const std::string& windowId);

// Takes a screenshot of window `windowId` on `display`.
bool screenshot(const std::string& display, const std::string& windowId, RgbImage* image);

// Writes an RGB PNG (uncompressed) for people to look at.
bool writePng(const RgbImage& image, const std::filesystem::path& path);

// Where a pixel (x, y) of the emulated screen (width x height) lands in a
// window of the given size: the centre of its cell within the centred 4:3
// area.
std::pair<int, int> windowPoint(int x, int y, int screenWidth, int screenHeight, int windowWidth,
                                int windowHeight);
