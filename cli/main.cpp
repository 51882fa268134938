// moneycalc-cli: the calculator's Calculate command for many amounts at once, from the
// arguments or from the lines of standard input; the way back, from uppercase amounts to
// their two decimals; and the uppercase dates of bills.
#include "BatchCalculator.h"
#include "ChequeDates.h"
#include "InputLines.h"
#include "UpCaseReader.h"
#include "WrittenAmount.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

enum ExitStatus { AllSucceeded = 0, SomeFailed = 1, UsageError = 2 };

constexpr const char* Description =
    "计算金额表达式，给出两位小数的金额和大写金额；也可把大写金额读回两位小数，\n"
    "或把日期写成票据的大写日期。\n"
    "Calculates money expressions: the amount with two decimals and in uppercase\n"
    "Chinese numerals; or reads uppercase amounts back into two decimals; or\n"
    "writes dates in uppercase as bills ask.\n";

constexpr const char* Usage = R"(Usage: moneycalc-cli [OPTIONS] [--] [EXPRESSION...]
       moneycalc-cli --read [OPTIONS] [--] [TEXT...]
       moneycalc-cli --check [--] AMOUNT TEXT
       moneycalc-cli --date [OPTIONS] [--] [DATE...]
)";

constexpr const char* Footer = R"(
每个参数是一个计算；没有参数时，标准输入的每一行是一个计算（行尾的 LF、
CR LF 或 CR 不算在内）。以减号开头的表达式放在 -- 之后。变量在整个运行中保留：
x:=5 之后，x*2 得 10.00。
输出：每个计算一行：两位小数、TAB、大写金额。失败的计算输出空行（与输入
逐行对齐），报告“序号: 信息”写到标准错误；--json 时报告在对象的 "error" 里。
数字按区域设置（LC_NUMERIC）的小数点读写：在 de_DE 下结果是 1,50，参数
之间用分号，如 max(1;2)；--json 的 "cents" 不受区域影响。
退出状态：0 全部成功，1 有计算失败（--check：不相符），2 用法错误。
--date 时每个参数或每行是一个 YYYY-MM-DD 日期，输出一行票据的大写日期，
如 2026-01-15 得 贰零贰陆年零壹月壹拾伍日；无效的日期同样输出空行并报告；
--json 时每个日期一个对象，含 "date" 和 "uppercase" 或 "error"。

Each argument is one calculation; with none, each line of standard input is
one (the LF, CR LF or CR line end is not part of it). Put an expression that
begins with a minus sign after --. Variables keep their values for the whole
run: after x:=5, x*2 gives 10.00.
Output: one line per calculation: the two decimals, a TAB, the uppercase
amount. A failed calculation writes an empty line (lines stay aligned with
the input) and its report "number: message" to standard error; with --json
the report is the object's "error".
Numbers are read and written with the decimal separator of the locale
(LC_NUMERIC): under de_DE the result is 1,50 and arguments are separated by
semicolons, as in max(1;2); the "cents" of --json do not depend on the locale.
Exit status: 0 all succeeded, 1 some calculation failed (--check: no match),
2 usage error.
With --date each argument or line is a date written YYYY-MM-DD, and each
output line its uppercase as bills ask: 2026-01-15 gives
贰零贰陆年零壹月壹拾伍日. A date that does not exist is reported as a failed
calculation is; with --json each date is an object with "date" and
"uppercase" or "error".

示例 Examples:
  moneycalc-cli '(1000*3)-(100-3)*3/2'
  moneycalc-cli --json -- -5 'x:=2' 'x*3'
  moneycalc-cli < amounts.txt > results.txt
  moneycalc-cli --read 人民币壹拾万零柒仟元整
  moneycalc-cli --check 107000.00 壹拾万柒仟元整
  moneycalc-cli --date 2026-01-15)";

// The usage lines of the three ways to run, in place of the one line made from the options.
class TFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App*, std::string) const override { return Usage; }
};

struct TRun {
    cli::TBatchSettings Settings;
    bool Read = false;
    bool Check = false;
    bool Date = false;
    std::string CheckedAmount;  // as WrittenAmountTwoDecimals writes it
    // The expressions, the uppercase texts, the checked pair or the dates.
    std::vector<std::string> Texts;
};

void AddOptions(CLI::App& app, TRun& run)
{
    app.formatter(std::make_shared<TFormatter>());
    app.get_formatter()->column_width(22);
    app.footer(Footer);
    // The texts are taken as they are, after the options: the parser's own handling of
    // positionals would split a bracketed list such as [1,2] into two.
    app.allow_extras();
    app.set_help_flag("-h,--help", "显示本帮助 / print this help");
    app.set_version_flag("--version", "moneycalc-cli " MONEYCALC_VERSION,
                         "显示版本 / print the version");
    cli::TBatchSettings& settings = run.Settings;
    app.add_flag_callback(
        "--json", [&settings] { settings.Format = cli::TOutputFormat::Json; },
        "每个计算输出一个 JSON 对象 / one JSON object per\n"
        "calculation: expression, text, result, cents, uppercase,\nerror");
    app.add_flag("--cstyle", settings.CStyle,
                 "使用类 C 语法（= 赋值，== 比较）/ the C-like\n"
                 "dialect (= assigns, == compares)");
    app.add_flag_callback(
        "--fold", [&settings] { settings.Folding = calculator::TFolding::On; },
        "编译时预先计算常量部分 / fold constant parts when\ncompiling");
    app.add_option("--max-line-bytes", settings.MaxLineBytes,
                   "更长的表达式或行不计算，报告为错误（默认 1048576）/\n"
                   "a longer expression or line is not calculated but\n"
                   "reported (default 1048576)")
        ->check(CLI::PositiveNumber);
    app.add_flag("--read", run.Read,
                 "把大写金额（简体或繁体）读回两位小数 / read uppercase\n"
                 "amounts (simplified or traditional) back into two\ndecimals");
    // A flag: its amount and text are the texts, where "--" and a negative amount work as
    // they do for expressions.
    app.add_flag("--check", run.Check,
                 "大写金额与金额（如 ¥1,234.50元）是否相符（退出状态\n"
                 "0/1）/ whether the uppercase text says the amount\n"
                 "(such as ¥1,234.50元) (exit status 0/1)")
        ->excludes("--read");
    app.add_flag("--date", run.Date,
                 "把日期（YYYY-MM-DD）写成票据的大写日期 / write dates\n"
                 "(YYYY-MM-DD) in uppercase as bills ask")
        ->excludes("--read")
        ->excludes("--check");
}

// The texts left after the options. Before the first "--", what looks like an option is one
// that does not exist; a number such as -5 is a text.
std::vector<std::string> Texts(const std::vector<std::string>& remaining)
{
    std::vector<std::string> texts;
    bool afterMark = false;
    for (const std::string& argument : remaining) {
        if (!afterMark && argument == "--") {
            afterMark = true;
            continue;
        }
        const bool optionLike = argument.size() > 1 && argument[0] == '-' &&
                                !(argument[1] >= '0' && argument[1] <= '9');
        if (!afterMark && optionLike)
            throw CLI::ExtrasError({argument});
        texts.push_back(argument);
    }
    return texts;
}

// The amount and the text of --check; an amount that cannot be read is a usage error.
void TakeCheckedPair(TRun& run)
{
    if (run.Texts.size() < 2)
        throw CLI::ArgumentMismatch::AtLeast("--check", 2, run.Texts.size());
    if (run.Texts.size() > 2)
        throw CLI::ExtrasError({run.Texts.begin() + 2, run.Texts.end()});
    try {
        run.CheckedAmount = cli::WrittenAmountTwoDecimals(run.Texts[0]);
    } catch (const cli::EWrittenAmountError& error) {
        throw CLI::ValidationError("--check", error.what());
    }
}

// A help or version text that could not be written is a failure, not a success.
int ExitWithHelp(const CLI::App& app, const CLI::ParseError& error)
{
    const int status = app.exit(error);
    if (status == 0 && !std::cout.flush()) {
        const bool version = dynamic_cast<const CLI::CallForVersion*>(&error) != nullptr;
        std::cerr << (version ? "moneycalc-cli: 无法写出版本 / cannot write the version\n"
                              : "moneycalc-cli: 无法写出帮助 / cannot write the help\n");
        return SomeFailed;
    }
    return status == 0 ? AllSucceeded : UsageError;
}

// Whether results can still be written. Once one could not, the run stops: the results
// after it would be lost too.
bool OutputWorks() { return !std::cout.fail(); }

// Whether the texts could all be read: standard input may be a folder or closed.
template <class TCalculator>
bool RunTexts(const TRun& run, TCalculator& calculator)
{
    if (!run.Texts.empty()) {
        for (auto text = run.Texts.begin(); text != run.Texts.end() && OutputWorks(); ++text)
            calculator.Calculate(*text);
        return true;
    }
    cli::TInputLines lines(std::cin, run.Settings.MaxLineBytes);
    for (std::string line; OutputWorks() && lines.Next(line);)
        if (lines.TooLong())
            calculator.RefuseTooLong();
        else if (lines.OutOfMemory())
            calculator.RefuseOutOfMemory();
        else
            calculator.Calculate(line);
    if (lines.ReadFailed())
        std::cerr << "moneycalc-cli: 无法读取标准输入 / cannot read standard input\n";
    return !lines.ReadFailed();
}

int Run(const TRun& run)
{
    bool allSucceeded = false;
    if (run.Check) {
        allSucceeded = cli::CheckUpCase(run.CheckedAmount, run.Texts[1], std::cout);
    } else if (run.Date) {
        cli::TChequeDateWriter writer(run.Settings, std::cout, std::cerr);
        allSucceeded = RunTexts(run, writer) && writer.AllSucceeded();
    } else if (run.Read) {
        cli::TUpCaseReader reader(run.Settings, std::cout, std::cerr);
        allSucceeded = RunTexts(run, reader) && reader.AllSucceeded();
    } else {
        cli::TBatchCalculator calculator(run.Settings, std::cout, std::cerr);
        allSucceeded = RunTexts(run, calculator) && calculator.AllSucceeded();
    }
    if (!std::cout.flush()) {
        std::cerr << "moneycalc-cli: 无法写出结果 / cannot write the results\n";
        return SomeFailed;
    }
    return allSucceeded ? AllSucceeded : SomeFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // Read ahead without writing out each line's result first, unless a person is typing.
    if (!isatty(STDIN_FILENO))
        std::cin.tie(nullptr);

    CLI::App app(Description, "moneycalc-cli");
    TRun run;
    AddOptions(app, run);
    try {
        app.parse(argc, argv);
        run.Texts = Texts(app.remaining());
        if (run.Check)
            TakeCheckedPair(run);
    } catch (const CLI::ParseError& error) {
        return ExitWithHelp(app, error);
    }
    return Run(run);
}
