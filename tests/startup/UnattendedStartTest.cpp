// The program started where no display can be opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using ::testing::HasSubstr;

struct ProgramRun {
    int Status = -1;  // -1 when the program did not exit by itself
    std::string Errors;
};

// Runs the program under the window system xcb with `display` as its only display setting.
ProgramRun RunProgramWithDisplay(const std::string& display)
{
    const std::string command = "env -u WAYLAND_DISPLAY -u DISPLAY QT_QPA_PLATFORM=xcb " +
                                (display.empty() ? "" : "DISPLAY=" + display + " ") +
                                MONEYCALC_PROGRAM + " 2>&1 >/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ProgramRun run;
    std::array<char, 4096> chunk{};
    while (const std::size_t got = fread(chunk.data(), 1, chunk.size(), pipe.get()))
        run.Errors.append(chunk.data(), got);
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
        const ProgramRun run = RunProgramWithDisplay(display);
        EXPECT_EQ(run.Status, 1) << "an abort or a signal is no clean failure";
        EXPECT_THAT(run.Errors, HasSubstr(says));
    }
}

}  // namespace
