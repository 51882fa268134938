#pragma once
// Runs the command-line calculator as a child process and collects what it wrote and returned.
#include "../platform/TemporaryFolder.h"
#include "../support/Emulation.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

struct CliRun {
    int Status = -1;  // the exit status; -1 when the child did not exit normally
    std::string Output;
    std::string Errors;
};

inline std::string FileContents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The environment of this process with the given settings ("NAME=value") in place of its own;
// by default the C locale's separators, whatever the user's are.
inline std::vector<std::string> ChildEnvironment(const std::vector<std::string>& settings = {
                                                     "LC_ALL=C"})
{
    const auto isSet = [&](std::string_view variable) {
        for (const std::string& setting : settings)
            if (variable.starts_with(setting.substr(0, setting.find('=') + 1)))
                return true;
        return false;
    };
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (!isSet(*variable))
            variables.emplace_back(*variable);
    variables.insert(variables.end(), settings.begin(), settings.end());
    return variables;
}

inline std::vector<char*> PointerList(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts moneycalc-cli with the arguments and the file actions, by the launcher (a program and
// its arguments) when one is given; 0 when it cannot be started.
inline pid_t StartCli(std::vector<std::string> arguments, const posix_spawn_file_actions_t& actions,
                      std::vector<std::string> environment,
                      const std::vector<std::string>& launcher)
{
    arguments.insert(arguments.begin(), MONEYCALC_CLI);
    const std::vector<std::string> emulator = Emulator();
    arguments.insert(arguments.begin(), emulator.begin(), emulator.end());
    arguments.insert(arguments.begin(), launcher.begin(), launcher.end());
    pid_t child = 0;
    if (posix_spawn(&child, arguments.front().c_str(), &actions, nullptr,
                    PointerList(arguments).data(), PointerList(environment).data()) != 0) {
        ADD_FAILURE() << "cannot start " << MONEYCALC_CLI;
        return 0;
    }
    return child;
}

// The exit status; -1 when the child did not exit normally.
inline int ExitStatus(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs moneycalc-cli with the arguments and the input on its standard input. Its standard
// output goes to outputFile when one is given, and is then not collected. A launcher (a
// program and its arguments) runs it when one is given.
inline CliRun RunCli(std::vector<std::string> arguments, const std::string& input = {},
                     const std::optional<std::filesystem::path>& outputFile = std::nullopt,
                     std::vector<std::string> environment = ChildEnvironment(),
                     const std::vector<std::string>& launcher = {})
{
    const TemporaryFolder folder;
    const auto inputPath = folder.Path() / "input";
    const auto outputPath = outputFile.value_or(folder.Path() / "output");
    const auto errorsPath = folder.Path() / "errors";
    std::ofstream(inputPath, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t child = StartCli(std::move(arguments), actions, std::move(environment), launcher);
    posix_spawn_file_actions_destroy(&actions);
    CliRun run;
    if (child == 0)
        return run;
    run.Status = ExitStatus(child);
    if (!outputFile)
        run.Output = FileContents(outputPath);
    run.Errors = FileContents(errorsPath);
    return run;
}

struct FedRun {
    int Status = -1;
    std::string Errors;
    // Of the input, before the child stopped reading; the pipe holds some it never read.
    std::size_t BytesFed = 0;
};

// Writes the bytes into the pipe until they are all in or the reader has gone; how many went in.
inline std::size_t Feed(int pipe, std::string_view bytes)
{
    // A reader that has gone is told by the error of write, not by a signal.
    struct sigaction ignore {};
    struct sigaction saved {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &saved);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = write(pipe, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        written += static_cast<std::size_t>(count);
    }
    sigaction(SIGPIPE, &saved, nullptr);
    return written;
}

// Runs moneycalc-cli with the input written into its standard input through a pipe, and its
// standard output going to outputFile, or closed when there is none; tells how much of the
// input went in before it ended.
inline FedRun RunCliFed(std::vector<std::string> arguments, std::string_view input,
                        const std::optional<std::filesystem::path>& outputFile)
{
    const TemporaryFolder folder;
    const auto errorsPath = folder.Path() / "errors";
    int ends[2];
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (outputFile)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile->c_str(), O_WRONLY, 0);
    else
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    const pid_t child = StartCli(std::move(arguments), actions, ChildEnvironment(), {});
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    FedRun run;
    if (child != 0)
        run.BytesFed = Feed(ends[1], input);
    close(ends[1]);
    if (child == 0)
        return run;
    run.Status = ExitStatus(child);
    run.Errors = FileContents(errorsPath);
    return run;
}
