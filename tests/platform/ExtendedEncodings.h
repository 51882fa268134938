#pragma once
// Named encodings of the extended type that the tests of its arithmetic and of its elementary
// functions share, each as its sign and exponent word and its 64-bit significand, and the
// comparison of results bit for bit.
#include "platform/Extended.h"

#include <cstdint>
#include <ios>
#include <ostream>

namespace platform::encodings {

inline constexpr std::uint64_t J = std::uint64_t{1} << 63;  // the explicit integer bit

constexpr TExtended Bits(std::uint16_t signExponent, std::uint64_t significand)
{
    return TExtended::FromBits(signExponent, significand);
}

inline constexpr TExtended Zero = Bits(0x0000, 0);
inline constexpr TExtended NegativeZero = Bits(0x8000, 0);
inline constexpr TExtended Half = Bits(0x3FFE, J);
inline constexpr TExtended One = Bits(0x3FFF, J);
inline constexpr TExtended Two = Bits(0x4000, J);
inline constexpr TExtended Three = Bits(0x4000, 0xC000000000000000);
inline constexpr TExtended Largest = Bits(0x7FFE, ~std::uint64_t{0});
inline constexpr TExtended SmallestNormal = Bits(0x0001, J);
inline constexpr TExtended SmallestDenormal = Bits(0x0000, 1);
inline constexpr TExtended Infinity = Bits(0x7FFF, J);
inline constexpr TExtended Indefinite = Bits(0xFFFF, 0xC000000000000000);
inline constexpr TExtended QuietNaN = Bits(0x7FFF, 0xC000000000000001);
inline constexpr TExtended SignallingNaN = Bits(0x7FFF, 0x8000000000000001);
// An encoding without the integer bit that the x87 unit refuses as an operand.
inline constexpr TExtended Unnormal = Bits(0x3FFF, 0x4000000000000000);

// The bits of a value, compared as bits (operator== compares numbers) and printed in hex.
struct Fields {
    std::uint16_t SignExponent;
    std::uint64_t Significand;
    bool operator==(const Fields&) const = default;
};

inline Fields FieldsOf(TExtended x) { return {x.SignExponent(), x.Significand()}; }

inline void PrintTo(const Fields& fields, std::ostream* out)
{
    *out << std::hex << std::uppercase << fields.SignExponent << ':' << fields.Significand;
}

}  // namespace platform::encodings
