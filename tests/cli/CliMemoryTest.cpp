// The command-line calculator's memory over a long run: what a line leaves behind must be
// released, or a ledger of many lines grows the process without bound.
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <string>

namespace {

// Distinct lines like a ledger's, each with a literal of its own.
std::string LedgerLines(int count)
{
    std::string lines;
    for (int number = 1; number <= count; ++number)
        lines += "1234.56*3+" + std::to_string(number) + "\n";
    return lines;
}

// The peak resident memory of moneycalc-cli in KiB, over the lines on its standard input.
long PeakMemoryKiB(const std::string& input)
{
    const TemporaryFolder folder;
    const auto inputPath = folder.Path() / "input";
    std::ofstream(inputPath, std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const pid_t child = StartCli({}, actions, ChildEnvironment(), {});
    posix_spawn_file_actions_destroy(&actions);
    if (child == 0)
        return 0;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return usage.ru_maxrss;
}

// The parser's stored texts are cleared now and then, and the literals they read with them:
// 100 000 lines then need hardly more than 1 000 do. Keeping the literals adds about 200 bytes
// a line, some 20 MiB here.
TEST(CliMemory, ALongRunNeedsNoMoreMemoryThanAShortOne)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer holds freed memory in quarantine";
#endif
    const long shortRun = PeakMemoryKiB(LedgerLines(1'000));
    const long longRun = PeakMemoryKiB(LedgerLines(100'000));
    ASSERT_GT(shortRun, 0);
    EXPECT_LT(longRun - shortRun, 6 * 1024) << shortRun << " KiB, then " << longRun << " KiB";
}

}  // namespace
