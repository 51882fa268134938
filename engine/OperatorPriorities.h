#pragma once
// The priorities of the operators of both dialects: a smaller number binds tighter.
// Functions have priority 0.

namespace engine::priority {

inline constexpr int IncrementDecrement = 5;  // ++ --
inline constexpr int Unary = 10;              // ! % -@ +@, and "in"
inline constexpr int Power = 20;              // ^ ^@
inline constexpr int Multiplicative = 30;     // * / div mod
inline constexpr int Additive = 40;           // + -
inline constexpr int Comparison = 50;         // = <> < <= > >=
inline constexpr int Negation = 60;           // not
inline constexpr int Logical = 70;            // and or xor
inline constexpr int Assignment = 200;        // :=

}  // namespace engine::priority
