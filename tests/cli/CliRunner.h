#pragma once
// Runs the command-line calculator as a child process and collects what it wrote and returned.
#include "../platform/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
    arguments.insert(arguments.begin(), MONEYCALC_CLI);
    arguments.insert(arguments.begin(), launcher.begin(), launcher.end());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, arguments.front().c_str(), &actions, nullptr,
                                    PointerList(arguments).data(), PointerList(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    CliRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << MONEYCALC_CLI;
        return run;
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!outputFile)
        run.Output = FileContents(outputPath);
    run.Errors = FileContents(errorsPath);
    return run;
}
