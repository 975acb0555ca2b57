/*
 * Runs the registered benchmarks and then prints how each named pair compares. While they run, the
 * reporter stores one time a benchmark under its run name; afterwards runWithRatios looks up both
 * names of each goal and divides the two times. Times are brought to microseconds on the way in,
 * so benchmarks reported in different units can be divided.
 */
#include "benchmarks/ratio_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace bench {

namespace {

// Shows the usual console output and keeps each benchmark's time a
// iteration, in microseconds.
class KeepingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Mean, deviation and other aggregates share the run name with the median and would
            // overwrite it.
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            // Plain runs overwrite one another until a median arrives; from then on the median
            // stays.
            if (!median && medians.count(name)) continue;
            if (median) medians[name] = true;
            // The multipliers are units per second: 2.5 ms becomes 2.5 * 1,000,000 / 1,000 = 2500
            // us.
            microseconds[name] = run.GetAdjustedRealTime() *
                                 benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                                 benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    std::map<std::string, double> microseconds;
    std::map<std::string, bool> medians;
};

std::string shown(double microseconds) {
    char text[32];
    if (microseconds >= 1000)
        std::snprintf(text, sizeof text, "%.2f ms", microseconds / 1000);
    else
        std::snprintf(text, sizeof text, microseconds < 1 ? "%.3f us" : "%.1f us", microseconds);
    return text;
}

}  // namespace

int runWithRatios(int argc, char** argv, const RatioGoal* goals, size_t count) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%-52s %10s %10s %8s %6s\n", "work", "now", "limit", "ratio", "goal");
    for (size_t i = 0; i < count; ++i) {
        const RatioGoal& g = goals[i];
        const auto now = reporter.microseconds.find(g.now);
        const auto limit = reporter.microseconds.find(g.limit);
        // A filter on the command line or a failed benchmark can leave either side without a time;
        // such a row is skipped.
        if (now == reporter.microseconds.end() || limit == reporter.microseconds.end()) continue;
        const double ratio = now->second / limit->second;
        std::printf("%-52s %10s %10s %7.1fx %4s%gx%s\n", g.work, shown(now->second).c_str(),
                    shown(limit->second).c_str(), ratio, "<= ", g.goal,
                    ratio <= g.goal ? "" : "  (over)");
    }
    // A ratio over its goal is marked in the table and does not change the exit status.
    return 0;
}

}  // namespace bench
