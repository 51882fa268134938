#include "engine/NeighbourRules.h"

#include <string>
#include <typeinfo>

namespace engine {
namespace {

// The classes of a name that the vocabulary did not know. Among constant words only such a
// variable varies, so the comparison of types, which costs a string comparison when the
// types differ, is made for variables alone.
unsigned NameClassesOf(const TExprWord& word)
{
    if (!word.IsVarying() || typeid(word) != typeid(TGeneratedVariable))
        return 0;
    const bool foreign = static_cast<unsigned char>(word.Name.front()) >= 0x80;
    return foreign ? wcUnknownName | wcForeign : wcUnknownName;
}

unsigned ClassOf(const TExprWord* word)
{
    if (!word)
        return wcAbsent;
    const TWordKind kind = word->ResultKind();
    unsigned classes = kind == wkLeftBracket ? wcLeftBracket : 0U;
    classes |= kind == wkRightBracket ? wcRightBracket : 0U;
    if (IsConstantWord(word))
        classes |= wcOperand | NameClassesOf(*word);
    return classes;
}

// The classes of word that some rule looks beside on that side for.
constexpr unsigned ClassesRuledOn(TNeighbourSide side)
{
    unsigned classes = 0;
    for (const TNeighbourRule& rule : NeighbourRules)
        classes |= rule.Side == side ? rule.Word : 0U;
    return classes;
}

// The classes of the neighbour on that side, where some rule asks about it.
unsigned NeighbourClasses(unsigned wordClasses, TNeighbourSide side, const TExprWord* neighbour)
{
    return (wordClasses & ClassesRuledOn(side)) != 0 ? ClassOf(neighbour) : 0U;
}

[[noreturn]] void RaiseBroken(const TNeighbourRule& rule, const TExprWord* word,
                              const TExprWord* neighbour)
{
    const TExprWord* named = rule.Named == TNamedWord::Word        ? word
                             : rule.Named == TNamedWord::Neighbour ? neighbour
                                                                   : nullptr;
    std::string message = named ? named->Name : std::string();
    RaiseMathError(message.append(rule.Text));
}

}  // namespace

void CheckNeighbours(const TExprWord* before, const TExprWord* word, const TExprWord* next)
{
    const unsigned wordClasses = ClassOf(word);
    const unsigned beforeClasses = NeighbourClasses(wordClasses, TNeighbourSide::Before, before);
    const unsigned nextClasses = NeighbourClasses(wordClasses, TNeighbourSide::Next, next);
    if ((beforeClasses | nextClasses) == 0)
        return;
    for (const TNeighbourRule& rule : NeighbourRules) {
        const bool onNext = rule.Side == TNeighbourSide::Next;
        if ((wordClasses & rule.Word) != 0 &&
            ((onNext ? nextClasses : beforeClasses) & rule.Neighbour) != 0)
            RaiseBroken(rule, word, onNext ? next : before);
    }
}

}  // namespace engine
