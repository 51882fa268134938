/*
 * Answers --help and --version from a fixed text and the version macro before anything else
 * starts. Only the first argument is looked at, so "moneycalc x --help" starts the program. An
 * answer that cannot be written becomes a failing exit status.
 */
#include "startup/ProgramOptions.h"

#include <cstdlib>
#include <ostream>
#include <string_view>

namespace startup {
namespace {

// Laid out like moneycalc-cli's help, from which the man pages are made the same way.
constexpr std::string_view Help =
    R"(大写金额计算器：输入算术表达式，按“计算”，得到两位小数的金额和大写金额。
The money calculator: type an arithmetic expression, press 计算, and get the
amount with two decimals and in uppercase Chinese financial numerals, each
ready to copy.

Usage: moneycalc [--help | --version]

Options:
  -h,--help                   显示本帮助 / print this help
  --version                   显示版本 / print the version

程序打开其目录中的数据库 database/DefaultProject.wqtz，无法打开时报告
错误并退出。多个金额一次计算，请用命令行计算器 moneycalc-cli。

The program opens the database database/DefaultProject.wqtz in its own
folder; when it cannot, it says so and ends. For many amounts at once, use
the command-line calculator moneycalc-cli.
)";
}  // namespace

std::optional<int> AnswerProgramOption(std::span<char* const> arguments, std::ostream& out,
                                       std::ostream& err)
{
    // With only the program name there is nothing to answer, and the program starts.
    if (arguments.size() < 2)
        return std::nullopt;
    const std::string_view option = arguments[1];
    if (option == "-h" || option == "--help")
        out << Help;
    else if (option == "--version")
        out << "moneycalc " MONEYCALC_VERSION "\n";
    else
        return std::nullopt;
    // flush returns the stream, and its state tells whether every write so far failed or not, not
    // only the flush itself.
    if (out.flush())
        return EXIT_SUCCESS;
    err << "moneycalc: 无法写出 " << option << " 的输出 / cannot write the output of " << option
        << '\n';
    return EXIT_FAILURE;
}

}  // namespace startup
