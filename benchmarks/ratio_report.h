// A benchmark program's main: runs its benchmarks as Google Benchmark does,
// then prints a table that puts each piece of work beside its limit (the
// same result written straight to memory) with their ratio and its goal.
#pragma once

#include <cstddef>

namespace bench {

struct RatioGoal {
    const char* work;   // what the row times, as the table shows it
    const char* now;    // the benchmark of the real code
    const char* limit;  // the benchmark of its straight-to-memory limit
    double goal;        // the largest ratio wanted
};

int runWithRatios(int argc, char** argv, const RatioGoal* goals, size_t count);

}  // namespace bench
