// The program started where no display can be opened, and its options, which need none.
#include "../support/TerminalColumns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;

struct ProgramRun {
    int Status = -1;  // -1 when the program did not exit by itself
    std::string Output;
};

// Runs the program with no display setting but `display`, through the shell, with the
// redirections given; the run's output is what reaches the shell's standard output.
ProgramRun RunProgram(const std::string& display, const std::string& argumentsAndRedirections)
{
    const std::string command = "env -u WAYLAND_DISPLAY -u DISPLAY QT_QPA_PLATFORM=xcb " +
                                (display.empty() ? "" : "DISPLAY=" + display + " ") +
                                MONEYCALC_PROGRAM + " " + argumentsAndRedirections;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ProgramRun run;
    std::array<char, 4096> chunk{};
    while (const std::size_t got = fread(chunk.data(), 1, chunk.size(), pipe.get()))
        run.Output.append(chunk.data(), got);
    const int status = pclose(pipe.release());
    if (WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
    return run;
}

TEST(UnattendedStart, WithoutADisplayTheProgramSaysSoAndFails)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "moneycalc: no display to show the window on (DISPLAY is not set).\n"},
        {":65000", "moneycalc: no display to show the window on (DISPLAY is ':65000').\n"},
    };
    for (const auto& [display, says] : cases) {
        SCOPED_TRACE(display);
        const ProgramRun run = RunProgram(display, "2>&1 >/dev/null");
        EXPECT_EQ(run.Status, 1) << "an abort or a signal is no clean failure";
        EXPECT_THAT(run.Output, HasSubstr(says));
    }
}

TEST(UnattendedStart, TheHelpFitsEightyColumnsAndFailsWhenItCannotBeWritten)
{
    const ProgramRun help = RunProgram("", "--help 2>&1");
    EXPECT_EQ(help.Status, 0);
    EXPECT_THAT(help.Output, HasSubstr("moneycalc-cli"));
    std::istringstream lines(help.Output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(TerminalColumns(line), 80u) << line;

    for (const char* option : {"--help", "--version"}) {
        const ProgramRun lost = RunProgram("", std::string(option) + " 2>&1 >/dev/full");
        EXPECT_EQ(lost.Status, 1) << option;
        EXPECT_THAT(lost.Output, HasSubstr("cannot write the output of " + std::string(option)));
    }
}

}  // namespace
