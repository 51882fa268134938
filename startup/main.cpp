// The money calculator.
#include "startup/ProgramEntry.h"
#include "startup/ProgramOptions.h"

#include <iostream>
#include <span>

int main(int argc, char** argv)
{
    // --help and --version end the program here. Anything else starts it, with no callback once
    // the window shows.
    if (const auto answered =
            startup::AnswerProgramOption(std::span(argv, argc), std::cout, std::cerr))
        return *answered;
    return startup::RunProgram({.ExeName = startup::RunningProgramFile(), .MainFormShown = {}});
}
