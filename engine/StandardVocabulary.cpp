// The standard vocabulary: the brackets, the argument separator, "pi", the operators and the
// functions, in this order, and last the string function "pos".
#include <memory>
#include <numbers>
#include <string>

#include "engine/ExpressionParser.h"
#include "engine/OperatorPriorities.h"
#include "engine/StandardRoutines.h"

namespace {

namespace priority = engine::priority;

// Inserts words into the vocabulary, each unless its name is taken; a word left out is freed.
class TWordAdder {
public:
    // Keeps only a reference, so the adder is used within BuildVocabulary, on its stack, while the
    // vocabulary lives.
    explicit TWordAdder(TExpressList& vocabulary) : FVocabulary(vocabulary) {}

    // Takes ownership of each word. When the name is already in the vocabulary, the word goes out
    // of scope here and is freed, so the first word of a name wins and later ones are dropped.
    void operator()(std::unique_ptr<TExprWord> word) const
    {
        if (FVocabulary.FindKey(word->Name).Found)
            return;
        FVocabulary.InsertItem(word.get());
        // Released only after InsertItem returns, so the word is still freed if the insertion
        // throws.
        static_cast<void>(word.release());  // the vocabulary's now
    }

private:
    TExpressList& FVocabulary;
};

void AddStructuralWords(const TWordAdder& add, char argumentSeparator)
{
    add(std::make_unique<TLeftBracket>("("));
    add(std::make_unique<TRightBracket>(")"));
    // The separator character becomes a one-character word named after the parser's
    // ArgumentSeparator.
    add(std::make_unique<TComma>(std::string(1, argumentSeparator)));
    // The value stored is the double std::numbers::pi; the digits in the description are text
    // only.
    add(std::make_unique<TConstant>("pi", "pi = 3.1415926535897932385", std::numbers::pi));
}

void AddOperators(const TWordAdder& add)
{
    using namespace engine::routines;
    constexpr bool Operator = true;
    // Marks the three words whose routines also write into their first operand: ++, -- and :=.
    constexpr TStoring Stores = TStoring::IntoFirstOperand;
    add(std::make_unique<TFunction>("!", Factorial, 1, Operator, priority::Unary));
    add(std::make_unique<TFunction>("++", Increment, 1, Operator, priority::IncrementDecrement,
                                    Stores));
    add(std::make_unique<TFunction>("--", Decrement, 1, Operator, priority::IncrementDecrement,
                                    Stores));
    add(std::make_unique<TFunction>("%", Percent, 1, Operator, priority::Unary));
    // The prefix minus and plus carry the @ suffix. Under the plain names "-" and "+" they would
    // take those names first, and the binary words added after them would be dropped by the adder.
    add(std::make_unique<TFunction>("-@", Negate, 1, Operator, priority::Unary));
    add(std::make_unique<TFunction>("+@", UnaryPlus, 1, Operator, priority::Unary));
    add(std::make_unique<TFunction>("^", Power, 2, Operator, priority::Power));
    add(std::make_unique<TFunction>("^@", IntPower, 2, Operator, priority::Power));
    add(std::make_unique<TFunction>("*", Multiply, 2, Operator, priority::Multiplicative));
    add(std::make_unique<TFunction>("/", Divide, 2, Operator, priority::Multiplicative));
    // div and mod throw EDivByZero through their routines on a zero divisor, while the other
    // operators leave their faults in the flags.
    add(std::make_unique<TFunction>("div", IntegerQuotient, 2, Operator, priority::Multiplicative));
    add(std::make_unique<TFunction>("mod", IntegerRemainder, 2, Operator,
                                    priority::Multiplicative));
    add(std::make_unique<TFunction>("+", Add, 2, Operator, priority::Additive));
    add(std::make_unique<TFunction>("-", Subtract, 2, Operator, priority::Additive));
    // Registered as boolean functions whose routines store 1 or 0.
    add(std::make_unique<TBooleanFunction>(">", Greater, 2, Operator, priority::Comparison));
    add(std::make_unique<TBooleanFunction>(">=", GreaterOrEqual, 2, Operator,
                                           priority::Comparison));
    add(std::make_unique<TBooleanFunction>("<=", LessOrEqual, 2, Operator, priority::Comparison));
    add(std::make_unique<TBooleanFunction>("<", Less, 2, Operator, priority::Comparison));
    add(std::make_unique<TBooleanFunction>("<>", NotEqual, 2, Operator, priority::Comparison));
    add(std::make_unique<TBooleanFunction>("=", Equal, 2, Operator, priority::Comparison));
    // "in" runs the same Equal routine as "=", tolerance included, but at priority Unary instead
    // of Comparison.
    add(std::make_unique<TBooleanFunction>("in", Equal, 2, Operator, priority::Unary));
    add(std::make_unique<TBooleanFunction>("not", Not, 1, Operator, priority::Negation));
    // Also boolean functions, yet their routines store the bitwise result of the rounded integers,
    // so 2 or 4 is 6.
    add(std::make_unique<TBooleanFunction>("or", Or, 2, Operator, priority::Logical));
    add(std::make_unique<TBooleanFunction>("and", And, 2, Operator, priority::Logical));
    add(std::make_unique<TBooleanFunction>("xor", Xor, 2, Operator, priority::Logical));
    // Assignment has a priority of its own and, like ++ and --, stores into its first operand.
    add(std::make_unique<TFunction>(":=", Assign, 2, Operator, priority::Assignment, Stores));
}

// Functions take a description and no operator flag. Only random and randg are TVaryingFunction,
// the two whose routines draw from the random generator.
void AddFunctions(const TWordAdder& add)
{
    using namespace engine::routines;
    add(std::make_unique<TVaryingFunction>("random", "random number between 0 and 1", Random, 0));
    add(std::make_unique<TFunction>("exp", "the value of e raised to the power of x", Exp, 1));
    // The routine chooses y whenever the lowest byte of x's integer is nonzero, so 2 chooses y and
    // 256 chooses z.
    add(std::make_unique<TFunction>("if", "if x=True(or 1) then y else z", If, 3));
    add(std::make_unique<TVaryingFunction>("randg", "draw from normal distrib. (mean=x, sd =y)",
                                           RandG, 2));
    add(std::make_unique<TFunction>("sqr", "the square of a number (x*x)", Sqr, 1));
    add(std::make_unique<TFunction>("sqrt", "the square root of a number", Sqrt, 1));
    add(std::make_unique<TFunction>("abs", "absolute value", Abs, 1));
    add(std::make_unique<TFunction>("round", "round to the nearest integer", Round, 1));
    add(std::make_unique<TFunction>("trunc", "truncates a real number to an integer", Trunc, 1));
    add(std::make_unique<TFunction>("ln", "natural logarithm of x", Ln, 1));
    add(std::make_unique<TFunction>("log10", "logarithm base 10 of x", Log10, 1));
    add(std::make_unique<TFunction>("logN", "logarithm base x of y", LogN, 2));
    // power, pow and the operator ^ run the one Power routine under three names, and intpower and
    // ^@ likewise share IntPower.
    add(std::make_unique<TFunction>("power", "power: x^y", Power, 2));
    add(std::make_unique<TFunction>("pow", "power: x^y", Power, 2));
    add(std::make_unique<TFunction>("intpower", "integer power: x^y", IntPower, 2));
    add(std::make_unique<TFunction>("max", "the maximum of both arguments", Max, 2));
    add(std::make_unique<TFunction>("min", "the minimum of both arguments", Min, 2));
    add(std::make_unique<TFunction>("sin", "sine of an angle in rad", Sin, 1));
    add(std::make_unique<TFunction>("cos", "cosine of an angle in rad", Cos, 1));
    add(std::make_unique<TFunction>("tan", "tangent of an angle in rad", Tan, 1));
    add(std::make_unique<TFunction>("arcsin", "inverse sine in rad", ArcSin, 1));
    add(std::make_unique<TFunction>("arccos", "inverse cosine in rad", ArcCos, 1));
    add(std::make_unique<TFunction>("arctan2", "inverse tangent (x/y) in rad", ArcTan2, 2));
    add(std::make_unique<TFunction>("arctan", "inverse tangent (x/y) in rad", ArcTan, 1));
    add(std::make_unique<TFunction>("sinh", "hyperbolic sine of an angle in rad", Sinh, 1));
    add(std::make_unique<TFunction>("cosh", "hyperbolic sine of an angle in rad", Cosh, 1));
    add(std::make_unique<TFunction>("tanh", "hyperbolic tangent of an angle in rad", Tanh, 1));
    add(std::make_unique<TFunction>("arcsinh", "inverse sine in rad", ArcSinh, 1));
    add(std::make_unique<TFunction>("arccosh", "inverse hyperbolic cosine in rad", ArcCosh, 1));
    add(std::make_unique<TFunction>("arctanh", "inverse hyperbolic tangent in rad", ArcTanh, 1));
    add(std::make_unique<TFunction>("degtorad", "conversion of degrees to radians", DegToRad, 1));
    add(std::make_unique<TFunction>("radtodeg", "conversion of rad to degrees", RadToDeg, 1));
}

}  // namespace

// Order matters, as each name keeps its first word: a word already in the vocabulary stays, then
// the structural words, the operators and the functions are added in turn. pos is defined through
// DefineStringFunction, not through the adder.
void TExpressionParser::BuildVocabulary()
{
    const TWordAdder add(Vocabulary);
    AddStructuralWords(add, ArgumentSeparator);
    AddOperators(add);
    AddFunctions(add);
    DefineStringFunction("pos", "Position in of substring in string", engine::routines::Pos);
}
