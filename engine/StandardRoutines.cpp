/*
 * Adapts the standard vocabulary's routines to expression records. Each routine reads its operands
 * from the record's argument slots through X, Y and Z, then hands them to an engine math routine
 * or computes in TReal itself. It writes its one rounded result through Store. Increment,
 * Decrement and Assign also write into the first slot, and UnaryPlus and Assign copy a double
 * without rounding. FaultTraceOf tells the chain's run, per routine, whether its faults already
 * show in Result.
 */
#include "engine/StandardRoutines.h"

#include "engine/RandomGenerator.h"
#include "engine/StandardMath.h"

namespace engine::routines {
namespace {

using platform::TReal;

// Each routine reads only as many slots as the operand count its word is given in the vocabulary:
// Z is read only by If, whose word takes three.
double X(const TExprRecord* Rec) { return *Rec->Args[0]; }
double Y(const TExprRecord* Rec) { return *Rec->Args[1]; }
double Z(const TExprRecord* Rec) { return *Rec->Args[2]; }

// The one rounding to double; beyond the double range it raises overflow.
void Store(TExprRecord* Rec, TReal result) { Rec->Result = platform::ToDouble(result); }

}  // namespace

void Factorial(TExprRecord* Rec) { Store(Rec, engine::Factorial(X(Rec))); }

void Increment(TExprRecord* Rec)
{
    Rec->Result = *Rec->Args[0] = platform::ToDouble(TReal{X(Rec)} + 1.0);
}

void Decrement(TExprRecord* Rec)
{
    Rec->Result = *Rec->Args[0] = platform::ToDouble(TReal{X(Rec)} - 1.0);
}

void Percent(TExprRecord* Rec) { Store(Rec, engine::Percent(X(Rec))); }
void Negate(TExprRecord* Rec) { Store(Rec, -TReal{X(Rec)}); }
// No rounding is needed, as x is already a double, so this raises no fault. A not-a-number or
// infinity in x reaches Result unchanged, as FaultTraceOf records.
void UnaryPlus(TExprRecord* Rec) { Rec->Result = X(Rec); }
void Power(TExprRecord* Rec) { Store(Rec, engine::Power(X(Rec), Y(Rec))); }
void IntPower(TExprRecord* Rec) { Store(Rec, engine::IntPower(X(Rec), Y(Rec))); }
// The product stays in extended precision, so 1e200 × 1e200 = 1e400 raises overflow only in
// Store's rounding.
void Multiply(TExprRecord* Rec) { Store(Rec, TReal{X(Rec)} * Y(Rec)); }
void Divide(TExprRecord* Rec) { Store(Rec, TReal{X(Rec)} / Y(Rec)); }
// engine::Div throws EDivByZero for a zero divisor before anything is stored, so Result keeps its
// earlier value.
void IntegerQuotient(TExprRecord* Rec) { Store(Rec, engine::Div(X(Rec), Y(Rec))); }
void IntegerRemainder(TExprRecord* Rec) { Store(Rec, engine::Mod(X(Rec), Y(Rec))); }
void Add(TExprRecord* Rec) { Store(Rec, TReal{X(Rec)} + Y(Rec)); }
void Subtract(TExprRecord* Rec) { Store(Rec, TReal{X(Rec)} - Y(Rec)); }
void Greater(TExprRecord* Rec) { Store(Rec, engine::Greater(X(Rec), Y(Rec))); }
void GreaterOrEqual(TExprRecord* Rec) { Store(Rec, engine::GreaterOrEqual(X(Rec), Y(Rec))); }
void LessOrEqual(TExprRecord* Rec) { Store(Rec, engine::LessOrEqual(X(Rec), Y(Rec))); }
void Less(TExprRecord* Rec) { Store(Rec, engine::Less(X(Rec), Y(Rec))); }
void NotEqual(TExprRecord* Rec) { Store(Rec, engine::NotEqual(X(Rec), Y(Rec))); }
// With the tolerance, 1e-31 = 0 gives 1; at a distance of exactly the tolerance, both Equal and
// NotEqual give 0.
void Equal(TExprRecord* Rec) { Store(Rec, engine::Equal(X(Rec), Y(Rec))); }
// Only the lowest bit is flipped: not 1 is 0 and not 0 is 1, but not 2 is 3.
void Not(TExprRecord* Rec) { Store(Rec, engine::Not(X(Rec))); }
// Operands are rounded to integers first, so 1.6 or 1 is 2 | 1 = 3.
void Or(TExprRecord* Rec) { Store(Rec, engine::Or(X(Rec), Y(Rec))); }
void And(TExprRecord* Rec) { Store(Rec, engine::And(X(Rec), Y(Rec))); }
void Xor(TExprRecord* Rec) { Store(Rec, engine::Xor(X(Rec), Y(Rec))); }

void Assign(TExprRecord* Rec)
{
    // Not passed through Store, so assignment neither rounds nor raises a fault; the slot and
    // Result get the same double.
    const double value = Y(Rec);
    *Rec->Args[0] = value;
    Rec->Result = value;
}

void Random(TExprRecord* Rec) { Store(Rec, engine::Random()); }
void Exp(TExprRecord* Rec) { Store(Rec, engine::Exp(X(Rec))); }
void If(TExprRecord* Rec) { Store(Rec, engine::If(X(Rec), Y(Rec), Z(Rec))); }
void RandG(TExprRecord* Rec) { Store(Rec, engine::RandG(X(Rec), Y(Rec))); }
void Sqr(TExprRecord* Rec) { Store(Rec, TReal{X(Rec)} * X(Rec)); }
void Sqrt(TExprRecord* Rec) { Store(Rec, engine::Sqrt(X(Rec))); }
void Abs(TExprRecord* Rec) { Store(Rec, platform::Abs(X(Rec))); }
void Round(TExprRecord* Rec) { Store(Rec, engine::Round(X(Rec))); }
void Trunc(TExprRecord* Rec) { Store(Rec, engine::Trunc(X(Rec))); }
void Ln(TExprRecord* Rec) { Store(Rec, engine::Ln(X(Rec))); }
void Log10(TExprRecord* Rec) { Store(Rec, engine::Log10(X(Rec))); }
void LogN(TExprRecord* Rec) { Store(Rec, engine::LogN(X(Rec), Y(Rec))); }
void Max(TExprRecord* Rec) { Store(Rec, engine::Max(X(Rec), Y(Rec))); }
void Min(TExprRecord* Rec) { Store(Rec, engine::Min(X(Rec), Y(Rec))); }
void Sin(TExprRecord* Rec) { Store(Rec, engine::Sin(X(Rec))); }
void Cos(TExprRecord* Rec) { Store(Rec, engine::Cos(X(Rec))); }
void Tan(TExprRecord* Rec) { Store(Rec, engine::Tan(X(Rec))); }
void ArcSin(TExprRecord* Rec) { Store(Rec, engine::ArcSin(X(Rec))); }
void ArcCos(TExprRecord* Rec) { Store(Rec, engine::ArcCos(X(Rec))); }
void ArcTan2(TExprRecord* Rec) { Store(Rec, engine::ArcTan2(X(Rec), Y(Rec))); }
void ArcTan(TExprRecord* Rec) { Store(Rec, engine::ArcTan(X(Rec))); }
void Sinh(TExprRecord* Rec) { Store(Rec, engine::Sinh(X(Rec))); }
void Cosh(TExprRecord* Rec) { Store(Rec, engine::Cosh(X(Rec))); }
void Tanh(TExprRecord* Rec) { Store(Rec, engine::Tanh(X(Rec))); }
void ArcSinh(TExprRecord* Rec) { Store(Rec, engine::ArcSinh(X(Rec))); }
void ArcCosh(TExprRecord* Rec) { Store(Rec, engine::ArcCosh(X(Rec))); }
void ArcTanh(TExprRecord* Rec) { Store(Rec, engine::ArcTanh(X(Rec))); }
void DegToRad(TExprRecord* Rec) { Store(Rec, engine::DegToRad(X(Rec))); }
void RadToDeg(TExprRecord* Rec) { Store(Rec, engine::RadToDeg(X(Rec))); }

// Not an evaluation routine: it takes the two texts and returns its double directly, with no
// record, Store or rounding.
double Pos(std::string_view substring, std::string_view text)
{
    return engine::Pos(substring, text);
}

// Plain arithmetic turns a fault into an infinity or a not-a-number and passes both on, but
// a divisor that is not finite may give 0. The circular functions and e^x raise no fault of
// their own on a finite argument and give not-a-number for one, but map the infinities to
// finite values (sine and cosine to 0, e^−∞ to 0). Comparisons, integer conversions and the
// rest may fault and still give a finite result.
TFaultTrace FaultTraceOf(TEvalRoutine routine)
{
    // Bit masks of operand slots: X is slot 0 alone, XY is slots 0 and 1.
    constexpr unsigned X = 1;
    constexpr unsigned XY = 3;
    struct TEntry {
        TEvalRoutine Routine;
        TFaultTrace Trace;
    };
    // Divide propagates only x, and Sin, Cos and Exp propagate no slot, for the reasons above;
    // every listed routine's faults show in its Result.
    static constexpr TEntry Traces[] = {
        {Add, {true, XY}},     {Subtract, {true, XY}}, {Multiply, {true, XY}}, {Divide, {true, X}},
        {Negate, {true, X}},   {UnaryPlus, {true, X}}, {Percent, {true, X}},   {Sqr, {true, X}},
        {Abs, {true, X}},      {Sqrt, {true, X}},      {Ln, {true, X}},        {Log10, {true, X}},
        {DegToRad, {true, X}}, {RadToDeg, {true, X}},  {Tan, {true, X}},       {Sin, {true, 0}},
        {Cos, {true, 0}},      {Exp, {true, 0}},
    };
    // A linear search over the 18 entries, comparing routine addresses. A routine absent here,
    // such as Power or Factorial, falls through to the default trace with FaultsShow false and no
    // slots, so its run must read the flags.
    for (const TEntry& entry : Traces)
        if (entry.Routine == routine)
            return entry.Trace;
    return {};
}

}  // namespace engine::routines
