#pragma once
// What every benchmark program reports: the console table as usual, and each benchmark's time
// (the median of its repetitions when it has them) and counters, kept for the ratios printed at
// the end. Ratios of two benchmarks of one run are what these programs stand by: the machines
// are shared and noisy, so absolute times are rough.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace bench_support {

class ResultReporter : public benchmark::ConsoleReporter {
public:
    // Colours on a terminal, a plain table into a file or pipe.
    ResultReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    struct Result {
        double nanoseconds = 0.0;  // per iteration
        std::map<std::string, double> counters;
        double Counter(const std::string& name) const {
            const auto it = counters.find(name);
            return it == counters.end() ? 0.0 : it->second;
        }
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            // A median of repetitions wins over a single run.
            const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // The full name: "ChaseStep/0/iterations:20000", "PhysicsStep_Bullet/repeats:9".
            const std::string name = run.run_name.str();
            if (!isMedian && (run.run_type != Run::RT_Iteration || results.contains(name)))
                continue;
            Result result;
            // The time is in the run's unit; the multiplier turns seconds into that unit.
            result.nanoseconds =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [counter, value] : run.counters)
                result.counters[counter] = value.value;
            results[name] = std::move(result);
        }
    }

    const Result* Find(const std::string& name) const {
        const auto it = results.find(name);
        return it == results.end() ? nullptr : &it->second;
    }

    std::map<std::string, Result> results;
};

// "what  1.23x  (a / b)": benchmark a's time over b's (times bTimes); nothing when one is missing.
inline void PrintRatio(const ResultReporter& reporter, const char* what, const std::string& a,
                       const std::string& b, double bTimes = 1.0) {
    const ResultReporter::Result* ra = reporter.Find(a);
    const ResultReporter::Result* rb = reporter.Find(b);
    if (!ra || !rb || rb->nanoseconds <= 0.0)
        return;
    std::printf("%-62s %7.2fx  (%s / %s)\n", what, ra->nanoseconds / (rb->nanoseconds * bTimes), a.c_str(),
                b.c_str());
}

// Reads Google Benchmark's options and runs the benchmarks they select into `reporter`; false
// (after saying so) when an argument is not one of them. `interleave` runs the repetitions of
// all benchmarks in a random order, so that a slow stretch of a shared machine falls on both
// sides of a ratio alike.
inline bool RunBenchmarks(int argc, char** argv, ResultReporter& reporter, bool interleave = false) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    if (interleave)
        arguments.insert(arguments.begin() + 1, interleaving.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace bench_support
