// Whole processes, start to end: the real editor headless on a key script of
// 3,000 F8 (each a whole-font step: every glyph moved up, the panel and the
// grid drawn again), beside whole_font_reference, which draws the same
// pixels for 3,000 such changes straight into memory. Both are found beside
// this program.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/ratio_report.h"

extern char** environ;

namespace {

constexpr int keyCount = 3000;

std::filesystem::path besideThisProgram(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// The key script, written once into the temporary folder.
const std::string& keyScript() {
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("glym-bench-f8-" + std::to_string(getpid())))
                .string();
        std::ofstream out(p);
        for (int i = 0; i < keyCount; ++i) out << "F8\n";
        return p;
    }();
    return path;
}

// Starts `program` with `args` and the environment given, waits for its
// end; its exit status, or -1.
int runToEnd(const std::string& program, std::vector<std::string> args,
             const std::vector<std::string>& settings) {
    std::vector<std::string> env = settings;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    args.insert(args.begin(), program);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void BM_WholeProcess3000F8Editor(benchmark::State& state) {
    const std::string editor = besideThisProgram("glymora");
    const std::vector<std::string> settings = {"GLYM_VIDEO=headless", "GLYM_KEYS=" + keyScript()};
    for (auto _ : state) {
        // The script used up, the editor ends with status 3.
        if (runToEnd(editor, {}, settings) != 3) {
            state.SkipWithError("the editor did not end as the key script ran out");
            break;
        }
    }
}
BENCHMARK(BM_WholeProcess3000F8Editor)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_WholeProcess3000F8Reference(benchmark::State& state) {
    const std::string reference = besideThisProgram("whole_font_reference");
    for (auto _ : state) {
        if (runToEnd(reference, {std::to_string(keyCount)}, {}) != 0) {
            state.SkipWithError("whole_font_reference failed");
            break;
        }
    }
}
BENCHMARK(BM_WholeProcess3000F8Reference)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr bench::RatioGoal goals[] = {
    {"whole process, 3,000 F8 headless, against the same pixels straight",
     "BM_WholeProcess3000F8Editor/real_time", "BM_WholeProcess3000F8Reference/real_time", 3},
};

}  // namespace

int main(int argc, char** argv) {
    const int status = bench::runWithRatios(argc, argv, goals, sizeof goals / sizeof goals[0]);
    std::remove(keyScript().c_str());
    return status;
}
