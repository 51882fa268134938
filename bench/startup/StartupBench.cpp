// The program's cold start, from starting the process to the first painted frame of the main
// window, and on to the first finished calculation (the window's 计算 on the example
// expression), with the process's peak memory. Each iteration starts the start-up probe
// afresh on the program's own folder and database, under the window system named by the
// benchmark. Where the time goes shows in one counter per step of the start-up: the median
// time from starting the process to the step's end (see StartupProbe.cpp).
//   build/bench/startup_bench                                     offscreen; xcb needs a display
//   xvfb-run -a -s '-screen 0 1024x768x24' build/bench/startup_bench --benchmark_filter=xcb
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Where the probe stops: its argument and the word it writes at that moment.
struct ProbeFinish {
    std::vector<std::string> Arguments;
    std::string_view Word;
};

const ProbeFinish FirstFrame{{}, "shown"};
const ProbeFinish FirstCalculation{{"calculate"}, "calculated"};

struct ProbeStep {
    std::string Name;
    double Milliseconds;  // from starting the process
};

struct ProbeRun {
    double SecondsToFinish = 0;
    double SecondsToExit = 0;
    long PeakKilobytes = 0;
    bool Finished = false;
    std::vector<ProbeStep> Steps;
};

// This process's environment with the window system replaced.
std::vector<std::string> ProbeEnvironment(std::string_view platform)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("QT_QPA_PLATFORM="))
            variables.emplace_back(*variable);
    variables.push_back("QT_QPA_PLATFORM=" + std::string(platform));
    if (!std::getenv("XDG_RUNTIME_DIR"))
        variables.push_back("XDG_RUNTIME_DIR=/tmp");
    return variables;
}

// A step line of the probe, "step <name> <steady clock in ns>", as the time since `start`;
// the name's blanks become underscores, so that it can name a counter.
std::optional<ProbeStep> ReadStep(std::string_view line, Clock::time_point start)
{
    constexpr std::string_view Prefix = "step ";
    const auto lastBlank = line.rfind(' ');
    if (!line.starts_with(Prefix) || lastBlank < Prefix.size())
        return std::nullopt;
    std::string name(line.substr(Prefix.size(), lastBlank - Prefix.size()));
    std::ranges::replace(name, ' ', '_');
    long long nanoseconds = 0;
    std::from_chars(line.data() + lastBlank + 1, line.data() + line.size(), nanoseconds);
    const Clock::time_point at{std::chrono::nanoseconds(nanoseconds)};
    return ProbeStep{name, std::chrono::duration<double, std::milli>(at - start).count()};
}

// Reads the probe's lines until its finish word; false when the output ends before it.
bool ReadUntilFinish(int output, std::string_view finishWord, Clock::time_point start,
                     std::vector<ProbeStep>& steps)
{
    std::string pending;
    char chunk[256];
    for (ssize_t got; (got = read(output, chunk, sizeof chunk)) > 0;) {
        pending.append(chunk, std::size_t(got));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line.starts_with(finishWord))
                return true;
            if (const auto step = ReadStep(line, start))
                steps.push_back(*step);
        }
    }
    return false;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

ProbeRun RunProbe(std::string_view platform, const ProbeFinish& finish)
{
    int output[2];
    if (pipe(output) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);

    std::vector<std::string> arguments = {STARTUP_PROBE, MONEYCALC_BIN_DIR};
    arguments.insert(arguments.end(), finish.Arguments.begin(), finish.Arguments.end());
    std::vector<std::string> environment = ProbeEnvironment(platform);
    ProbeRun run;
    pid_t probe = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&probe, STARTUP_PROBE, &actions, nullptr,
                                    Pointers(arguments).data(), Pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned == 0) {
        run.Finished = ReadUntilFinish(output[0], finish.Word, start, run.Steps);
        run.SecondsToFinish = std::chrono::duration<double>(Clock::now() - start).count();
        int status = 0;
        rusage usage{};
        wait4(probe, &status, 0, &usage);
        run.SecondsToExit = std::chrono::duration<double>(Clock::now() - start).count();
        run.PeakKilobytes = usage.ru_maxrss;
        run.Finished = run.Finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    close(output[0]);
    return run;
}

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void ColdStart(benchmark::State& state, std::string_view platform, const ProbeFinish& finish)
{
    if (platform == "xcb" && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run this one under xvfb-run");
        return;
    }
    long peakKilobytes = 0;
    double secondsToExit = 0;
    std::map<std::string, std::vector<double>> stepTimes;
    for (auto _ : state) {
        const ProbeRun run = RunProbe(platform, finish);
        if (!run.Finished) {
            state.SkipWithError("the probe did not reach its finish and end cleanly");
            return;
        }
        state.SetIterationTime(run.SecondsToFinish);
        peakKilobytes = std::max(peakKilobytes, run.PeakKilobytes);
        secondsToExit += run.SecondsToExit;
        for (const ProbeStep& step : run.Steps)
            stepTimes[step.Name].push_back(step.Milliseconds);
    }
    state.counters["peak_rss_MiB"] = double(peakKilobytes) / 1024;
    state.counters["to_exit_ms"] = secondsToExit * 1000 / double(state.iterations());
    for (auto& [name, times] : stepTimes)
        state.counters[name + "_ms"] = Median(times);
}

void BM_ColdStartToFirstFrame(benchmark::State& state, std::string_view platform)
{
    ColdStart(state, platform, FirstFrame);
}

void BM_ColdStartToFirstCalculation(benchmark::State& state, std::string_view platform)
{
    ColdStart(state, platform, FirstCalculation);
}

BENCHMARK_CAPTURE(BM_ColdStartToFirstFrame, offscreen, std::string_view("offscreen"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ColdStartToFirstFrame, xcb, std::string_view("xcb"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ColdStartToFirstCalculation, offscreen, std::string_view("offscreen"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_ColdStartToFirstCalculation, xcb, std::string_view("xcb"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
