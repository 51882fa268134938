/*
 * A console reporter for the benchmark library that, beyond the usual console output, keeps the
 * CPU time of each benchmark function by name and, once all runs are in, prints tables of ours
 * against muparser. ReportRuns fills FMedians and FSingleRuns as results arrive, and Finalize
 * prints the tables only after that. Nanoseconds prefers a median over a single run and gives -1
 * for a name never recorded. Figure, Ratio and Verdict show that -1 as "-" or as "not measured".
 * EvalName, CompileName and LookupName build the same names that the benchmarks must be registered
 * under for their figures to be found.
 */
#include "ComparisonTable.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

namespace parserbench {
namespace {

// The number is padded to two digits: ("eval", 3, "folded") gives "eval/03/folded". snprintf cuts
// a name longer than 63 characters.
std::string Numbered(const char* kind, int number, const char* mode)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s/%02d/%s", kind, number, mode);
    return name;
}

// A figure, or "-" for a benchmark that did not run.
std::string Figure(double value, const char* format = "%.1f")
{
    // A negative value can only be the -1 that Nanoseconds returns for a missing name.
    if (value < 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Ratio(double ours, double peer)
{
    // A peer of zero or less gives "-" instead of a division; ours 12.0 against a peer of 8.0
    // gives "1.50".
    return ours < 0 || peer <= 0 ? "-" : Figure(ours / peer, "%.2f");
}

// "met", or the numbers of the expressions where ours is slower than the peer; pairs that did
// not both run are listed apart.
template <class Pairs>
std::string Verdict(int count, Pairs pairsOf)
{
    std::string missed;
    std::string unmeasured;
    const auto append = [](std::string& list, int number) {
        // The ", " separator goes in only after the first number.
        list += (list.empty() ? "" : ", ") + std::to_string(number);
    };
    for (int number = 1; number <= count; ++number) {
        // The first pair that is unmeasured or slower decides and breaks the loop, so each number
        // lands in at most one list. Equal times count as met. With three expressions, where 2 is
        // slower and 3 has a missing figure, the result is "missed on 2; not measured on 3".
        for (const auto& [ours, peer] : pairsOf(number)) {
            if (ours < 0 || peer < 0) {
                append(unmeasured, number);
                break;
            }
            if (ours > peer) {
                append(missed, number);
                break;
            }
        }
    }
    std::string verdict = missed.empty() ? "met" : "missed on " + missed;
    return unmeasured.empty() ? verdict : verdict + "; not measured on " + unmeasured;
}

}  // namespace

std::string EvalName(int number, const char* mode) { return Numbered("eval", number, mode); }
std::string CompileName(int number, const char* mode) { return Numbered("compile", number, mode); }
std::string LookupName(int stored) { return "lookup/" + std::to_string(stored); }

TComparisonTable::TComparisonTable(std::vector<TBenchExpression> expressions,
                                   std::vector<int> lookupSizes)
    : FExpressions(std::move(expressions)), FLookupSizes(std::move(lookupSizes))
{
}

void TComparisonTable::ReportRuns(const std::vector<Run>& runs)
{
    // The base reporter prints its usual lines before the figures are taken.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Failed runs are never stored, so their cells read "-".
        if (run.error_occurred)
            continue;
        // The CPU time comes in the run's time unit; scaling by 1e9 over the unit's multiplier
        // turns it into nanoseconds. For example, 1.5 in microseconds, with a multiplier of 1e6,
        // gives 1500 ns.
        const double nanoseconds =
            run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The median aggregate is stored when repetitions ran, otherwise the plain iteration run.
        // Both maps are keyed by function name, so a later run of the same name overwrites the
        // earlier one.
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            FMedians[run.run_name.function_name] = nanoseconds;
        else if (run.run_type == Run::RT_Iteration)
            FSingleRuns[run.run_name.function_name] = nanoseconds;
    }
}

double TComparisonTable::Nanoseconds(const std::string& name) const
{
    // A median wins over a single run of the same name.
    if (const auto median = FMedians.find(name); median != FMedians.end())
        return median->second;
    const auto single = FSingleRuns.find(name);
    return single == FSingleRuns.end() ? -1 : single->second;
}

void TComparisonTable::Finalize()
{
    // The tables are printed here because every run has been reported by now.
    ConsoleReporter::Finalize();
    PrintExpressions();
    PrintEvaluation();
    PrintCompilation();
    PrintLookup();
}

void TComparisonTable::PrintExpressions() const
{
    std::ostream& out = GetOutputStream();
    out << "\nExpressions (a = 1.1, b = 2.2, c = 3.3; a and b swapped after each evaluation)\n";
    // Expressions are numbered from 1, matching the numbers inside EvalName and CompileName.
    for (std::size_t i = 0; i < FExpressions.size(); ++i)
        out << Figure(static_cast<double>(i + 1), "%3.0f") << "  " << FExpressions[i].Text << '\n';
}

void TComparisonTable::PrintEvaluation() const
{
    std::ostream& out = GetOutputStream();
    char line[160];
    out << "\nEvaluation, ns per evaluation (median CPU time)\n";
    std::snprintf(line, sizeof line, "%3s | %8s %9s %6s | %8s %9s %6s\n", "#", "folded", "mu+opt",
                  "ratio", "unfolded", "mu-opt", "ratio");
    out << line;
    const int count = static_cast<int>(FExpressions.size());
    for (int n = 1; n <= count; ++n) {
        const double folded = Nanoseconds(EvalName(n, OursFolded));
        const double optimized = Nanoseconds(EvalName(n, PeerOptimized));
        const double unfolded = Nanoseconds(EvalName(n, OursUnfolded));
        const double plain = Nanoseconds(EvalName(n, PeerPlain));
        std::snprintf(line, sizeof line, "%3d | %8s %9s %6s | %8s %9s %6s\n", n,
                      Figure(folded).c_str(), Figure(optimized).c_str(),
                      Ratio(folded, optimized).c_str(), Figure(unfolded).c_str(),
                      Figure(plain).c_str(), Ratio(unfolded, plain).c_str());
        out << line;
    }
    // Gives Verdict a function of the expression number that returns one (ours, peer) pair for the
    // chosen pair of modes.
    const auto pairsOf = [this](const char* ours, const char* peer) {
        return [this, ours, peer](int n) {
            return std::vector{
                std::pair{Nanoseconds(EvalName(n, ours)), Nanoseconds(EvalName(n, peer))}};
        };
    };
    out << "folded at or below muparser with optimizer: "
        << Verdict(count, pairsOf(OursFolded, PeerOptimized)) << '\n'
        << "unfolded at or below muparser without optimizer: "
        << Verdict(count, pairsOf(OursUnfolded, PeerPlain)) << '\n';
}

void TComparisonTable::PrintCompilation() const
{
    std::ostream& out = GetOutputStream();
    char line[160];
    out << "\nCompilation, ns from the text to the linked chain or bytecode (median CPU time)\n";
    std::snprintf(line, sizeof line, "%3s %5s | %8s %9s | %8s %9s | %8s\n", "#", "terms", "folded",
                  "mu+opt", "unfolded", "mu-opt", "ns/term");
    out << line;
    const int count = static_cast<int>(FExpressions.size());
    double worstPerTerm = 0;
    for (int n = 1; n <= count; ++n) {
        const double folded = Nanoseconds(CompileName(n, OursFolded));
        const double optimized = Nanoseconds(CompileName(n, PeerOptimized));
        const double unfolded = Nanoseconds(CompileName(n, OursUnfolded));
        const double plain = Nanoseconds(CompileName(n, PeerPlain));
        const int terms = FExpressions[static_cast<std::size_t>(n - 1)].Terms;
        // The slower of our two modes sets the per-term cost. A missing figure of -1 loses to the
        // other under max. Folded 9000 and unfolded 12000 over 30 terms give 400 ns per term.
        const double perTerm = std::max(folded, unfolded) / terms;
        worstPerTerm = std::max(worstPerTerm, perTerm);
        std::snprintf(line, sizeof line, "%3d %5d | %8s %9s | %8s %9s | %8s\n", n, terms,
                      Figure(folded, "%.0f").c_str(), Figure(optimized, "%.0f").c_str(),
                      Figure(unfolded, "%.0f").c_str(), Figure(plain, "%.0f").c_str(),
                      Figure(perTerm, "%.0f").c_str());
        out << line;
    }
    // There are two pairs per expression, one per mode, and a slower figure in either one marks
    // that number as missed.
    const auto pairsOf = [this](int n) {
        return std::vector{
            std::pair{Nanoseconds(CompileName(n, OursFolded)),
                      Nanoseconds(CompileName(n, PeerOptimized))},
            std::pair{Nanoseconds(CompileName(n, OursUnfolded)),
                      Nanoseconds(CompileName(n, PeerPlain))},
        };
    };
    out << "compiles faster than muparser in the same mode: " << Verdict(count, pairsOf) << '\n'
        << "at most 500 ns per term: " << (worstPerTerm <= 500 ? "met" : "missed") << " (worst "
        << Figure(worstPerTerm, "%.0f") << " ns)\n";
}

void TComparisonTable::PrintLookup() const
{
    std::ostream& out = GetOutputStream();
    char line[80];
    out << "\nAddExpression of a text already stored (median CPU time)\n";
    // Lookup rows follow the order of the sizes given to the constructor.
    for (const int stored : FLookupSizes) {
        std::snprintf(line, sizeof line, "%7d texts stored: %6s ns\n", stored,
                      Figure(Nanoseconds(LookupName(stored))).c_str());
        out << line;
    }
}

}  // namespace parserbench
