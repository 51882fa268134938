// moneycalc-cli over batches of distinct lines ("1234.56*3+N"), run as a child process: the
// wall and processor time of the whole run, and its peak memory; and the peak memory of one
// long line, per byte. The run keeps a bounded
// share of the distinct texts, so the memory above that of a run over no lines, divided by
// the lines, falls as the batch grows. `bc -l` over the same lines is the reference for the
// time: the same arithmetic, without the two-decimal and uppercase texts.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    double WallSeconds = 0;
    double CpuSeconds = 0;
    double PeakBytes = 0;
};

double Seconds(const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; }

// The program and its arguments.
using Command = std::vector<std::string>;

ChildRun RunChild(Command command, const fs::path& input)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments;
    for (std::string& argument : command)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    const std::string& program = command.front();
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " failed");
    return {wall.count(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
            usage.ru_maxrss * 1024.0};
}

// A file of input, removed when the benchmark ends.
class InputFile {
public:
    // `lines` distinct calculations.
    explicit InputFile(long lines) : InputFile("lines-" + std::to_string(lines))
    {
        std::ofstream file(FPath, std::ios::binary);
        for (long n = 0; n < lines; ++n)
            file << "1234.56*3+" << n << '\n';
    }
    // One calculation "1+1+...+1" of about `bytes` bytes.
    static InputFile OneLine(long bytes)
    {
        InputFile input("line-" + std::to_string(bytes));
        std::ofstream file(input.FPath, std::ios::binary);
        for (long n = 0; n < bytes / 2; ++n)
            file << "1+";
        file << "1\n";
        return input;
    }
    ~InputFile()
    {
        if (!FPath.empty())
            fs::remove(FPath);
    }
    InputFile(InputFile&& other) noexcept : FPath(std::exchange(other.FPath, {})) {}
    InputFile& operator=(InputFile&&) = delete;

    const fs::path& Path() const { return FPath; }

private:
    explicit InputFile(const std::string& name)
        : FPath(fs::temp_directory_path() / ("moneycalc-cli-bench-" + name))
    {
    }

    fs::path FPath;
};

double BaselinePeakBytes()
{
    static const double baseline = RunChild({MONEYCALC_CLI}, InputFile(0).Path()).PeakBytes;
    return baseline;
}

void Batch(benchmark::State& state, const Command& command)
{
    const long lines = state.range(0);
    const InputFile input(lines);
    double cpuSeconds = 0;
    double peakBytes = 0;
    try {
        for (auto _ : state) {
            const ChildRun run = RunChild(command, input.Path());
            state.SetIterationTime(run.WallSeconds);
            cpuSeconds += run.CpuSeconds;
            peakBytes = std::max(peakBytes, run.PeakBytes);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["cpu_us_per_line"] = cpuSeconds / runs / lines * 1e6;
    state.counters["peak_MiB"] = peakBytes / (1024 * 1024);
    if (command.front() == MONEYCALC_CLI)
        state.counters["bytes_per_line"] = (peakBytes - BaselinePeakBytes()) / lines;
}

void CliBatch(benchmark::State& state) { Batch(state, {MONEYCALC_CLI}); }

BENCHMARK(CliBatch)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(
    benchmark::kMillisecond);

// The memory of compiling one long line, per byte of the line.
void CliLongLine(benchmark::State& state)
{
    const long bytes = state.range(0);
    const InputFile input = InputFile::OneLine(bytes);
    double peakBytes = 0;
    try {
        for (auto _ : state) {
            const ChildRun run = RunChild(
                {MONEYCALC_CLI, "--max-line-bytes", std::to_string(2 * bytes)}, input.Path());
            state.SetIterationTime(run.WallSeconds);
            peakBytes = std::max(peakBytes, run.PeakBytes);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["peak_MiB"] = peakBytes / (1024 * 1024);
    state.counters["bytes_per_input_byte"] = (peakBytes - BaselinePeakBytes()) / bytes;
}

BENCHMARK(CliLongLine)
    ->Arg(1'000'000)
    ->Arg(20'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

#ifdef MONEYCALC_BC
void BcBatch(benchmark::State& state)
{
    if (access(MONEYCALC_BC, X_OK) != 0)
        return state.SkipWithError(MONEYCALC_BC " is missing");
    Batch(state, {MONEYCALC_BC, "-l"});
}

BENCHMARK(BcBatch)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(
    benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
