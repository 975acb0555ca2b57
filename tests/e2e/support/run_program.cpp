/*
 * Runs a built program as a child process and looks at what it drew, for the end-to-end tests.
 * runEditorScript writes the key script into the test's temporary directory, has runProgram start
 * the editor with GLYM_ variables naming the script and the dump, and reads the dump into an
 * image. The screen readers at the end then work on that image alone, by pixel position. Problems
 * are recorded as non-fatal test failures and the functions still return, so a caller that depends
 * on a run has to check its exit status.
 */
#include "tests/e2e/support/run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/host/adapter/rom_fonts.h"
#include "platform/host/session/screen_dump.h"

extern char** environ;

// create_directory returns true only if it made the directory itself. A name already taken
// therefore leads to another draw and two tests never share a directory.
TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("glymora-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
}

// The error_code form keeps a failed removal from throwing out of the destructor, which would end
// the test program.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// The environment variable, if set, wins over the compiled-in directory of the same name.
std::filesystem::path programPath(const std::string& name) {
    const char* dir = std::getenv("GLYM_BUILD_DIR");
    return std::filesystem::path(dir ? dir : GLYM_BUILD_DIR) / name;
}

ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env,
                      const std::filesystem::path& workDir, int timeoutSeconds) {
    // The programs run headless unless a test says otherwise: the display
    // variables of a desktop session are taken out, not shadowed, since the
    // first of two equal names is the one a program sees.
    auto dropped = [&env](const std::string& entry) {
        // rfind with position 0 is a test for the prefix. GLYM_ settings of the calling shell are
        // dropped too, so only those passed in `env` reach the program.
        const std::string name = entry.substr(0, entry.find('='));
        if (name.rfind("GLYM_", 0) == 0 || name == "DISPLAY" || name == "WAYLAND_DISPLAY" ||
            name == "SDL_VIDEODRIVER")
            return true;
        for (const auto& [given, value] : env)
            if (given == name) return true;
        return false;
    };
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e)
        if (!dropped(*e)) envStrings.emplace_back(*e);
    for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
    // These pointers lead into the strings of envStrings, which must not change or grow from here
    // until execve. The same holds for argv and argStrings.
    std::vector<char*> envp;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    // All strings are built before the fork, which leaves the child only plain system calls before
    // execve.
    pid_t pid = fork();
    if (pid == 0) {
        // Input from /dev/null ends at once, so a program that reads it does not wait on the
        // terminal.
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        // _exit leaves out the exit handlers and the buffered output copied from the test program.
        // Status 126 means the directory could not be entered, 127 that the program could not be
        // started. A relative program path would be looked up from workDir.
        if (chdir(workDir.c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held a write end open, its reads would never see the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);

    ProgramRun run;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    // Counts the pipes not yet at their end. Both are read in one loop, since a program blocked on
    // a full pipe would never finish the other.
    int open = 2;
    bool timedOut = false;
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        // A timeout or an interrupted poll goes back to the deadline check above.
        if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                // poll skips negative descriptors, so this retires the pipe and also keeps it from
                // being closed twice.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? run.out : run.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    if (timedOut) {
        kill(pid, SIGKILL);
        ADD_FAILURE() << program << " did not end within " << timeoutSeconds << " s";
    }
    // Only a timeout leaves pipes open here.
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with 3 gives 3, while death by a signal gives 128 plus its number, such as 137 after
    // the SIGKILL (9) above.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream f(path, std::ios::binary);
    f << content;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

host::IndexedImage readScreen(const std::filesystem::path& png) {
    host::IndexedImage image;
    EXPECT_TRUE(host::readScreenPng(png.c_str(), &image)) << "cannot read " << png;
    return image;
}

EditorRun runEditorScript(const TempDir& dir, const std::string& script, const std::string& adapter,
                          const std::vector<std::string>& args) {
    writeFile(dir / "keys.txt", script);
    const auto png = dir / "screen.png";
    std::error_code ec;
    // A directory may serve several runs. Without this, a run that wrote no dump would be judged
    // by the picture of the one before.
    std::filesystem::remove(png, ec);
    EditorRun result;
    result.run = runProgram(programPath("glymora"), args,
                            {{"GLYM_VIDEO", "headless"},
                             {"GLYM_ADAPTER", adapter},
                             {"GLYM_KEYS", (dir / "keys.txt").string()},
                             {"GLYM_SCREEN", png.string()}},
                            dir.path());
    result.screen = readScreen(png);
    return result;
}

// Compares each cell's shape with the 8x14 ROM font. Every pixel but colour 0 counts as ink, so
// the text colour does not matter, but a cell on a coloured background does not read as its
// character. A shape not in the font gives '?'.
std::string screenText(const host::IndexedImage& screen, int row, int column, int length) {
    std::string out;
    for (int k = 0; k < length; ++k) {
        uint8_t rows[host::graphicsCellHeight] = {};
        bool empty = true;
        for (int y = 0; y < host::graphicsCellHeight; ++y)
            for (int x = 0; x < host::cellWidth; ++x)
                if (screen.at(host::cellWidth * (column + k) + x,
                              host::graphicsCellHeight * row + y) != 0) {
                    rows[y] |= static_cast<uint8_t>(0x80 >> x);
                    empty = false;
                }
        char found = '?';
        if (empty) {
            found = ' ';
        } else {
            // Where glyphs look alike, the lowest code is taken.
            for (int c = 1; c < 256; ++c)
                if (std::memcmp(rows, host::romFont8x14 + host::graphicsCellHeight * c,
                                host::graphicsCellHeight) == 0) {
                    found = static_cast<char>(c);
                    break;
                }
        }
        out += found;
    }
    return out;
}

// The first pixel that is not 0, row by row from the top, decides; a blank cell gives 0.
uint8_t cellColour(const host::IndexedImage& screen, int row, int column) {
    for (int y = 0; y < host::graphicsCellHeight; ++y)
        for (int x = 0; x < host::cellWidth; ++x)
            if (uint8_t p =
                    screen.at(host::cellWidth * column + x, host::graphicsCellHeight * row + y))
                return p;
    return 0;
}

// The box is 13 pixels wide and 20 high, and places lie 16 apart across and 20 down, so
// neighbouring boxes share no pixel. Place 34 is column 1 of row 1, its corner at (121, 26).
// Colour 0 asks that no box be drawn there.
bool boxAround(const host::IndexedImage& screen, int ch, uint8_t colour) {
    const int x = 105 + 16 * (ch % 33), y = 6 + 20 * (ch / 33);
    for (int i = 0; i <= 12; ++i)
        if (screen.at(x + i, y) != colour || screen.at(x + i, y + 19) != colour) return false;
    for (int j = 0; j <= 19; ++j)
        if (screen.at(x, y + j) != colour || screen.at(x + 12, y + j) != colour) return false;
    return true;
}
