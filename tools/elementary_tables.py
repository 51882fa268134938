#!/usr/bin/env python3
"""Writes platform/ElementaryTables.cpp: the constants and tables of the elementary functions'
fast paths, each value the nearest (or, where the comment says so, the cut) multiple of its
unit. Needs mpmath. Run from the source root: python3 tools/elementary_tables.py"""
from mpmath import mp, mpf, sin, cos, pi, floor, nint, power

mp.prec = 400


def words(value, count):
    """An integer as `count` 64-bit words, least significant first."""
    return ", ".join(f"0x{(value >> (64 * i)) & (2**64 - 1):016X}" for i in range(count))


def q127(value):
    """The nearest multiple of 2^-127, as a {high, low} pair of words."""
    n = int(nint(value * mpf(2) ** 127))
    return f"{{0x{n >> 64:016X}, 0x{n & (2**64 - 1):016X}}}"


def table(name, values):
    rows = ",\n".join(f"    {q127(v)}" for v in values)
    return f"const TWordPair {name}[] = {{\n{rows},\n}};\n"


two_over_pi = int(floor(2 / pi * mpf(2) ** 256))
quarter_pi = int(nint(pi / 4 * mpf(2) ** 128))
ln2 = int(nint(mp.log(2) * mpf(2) ** 128))

source = f"""// Written by tools/elementary_tables.py; the tests check every value against MPFR.
#include "ElementaryTables.h"

namespace platform::elementary {{

// 2/π × 2^256, cut.
const std::uint64_t TwoOverPi[4] = {{{words(two_over_pi, 4)}}};
// π/4 × 2^128 and ln 2 × 2^128, nearest.
const TWordPair QuarterPi = {{0x{quarter_pi >> 64:016X}, 0x{quarter_pi & (2**64 - 1):016X}}};
const TWordPair Ln2 = {{0x{ln2 >> 64:016X}, 0x{ln2 & (2**64 - 1):016X}}};

// sin(j/256) and cos(j/256) × 2^127 for j = 0 … 201.
{table("SineTable", [sin(mpf(j) / 256) for j in range(202)])}
{table("CosineTable", [cos(mpf(j) / 256) for j in range(202)])}
// 2^(j/256) × 2^127 for j = −128 … 127.
{table("Exp2Table", [power(2, mpf(j) / 256) for j in range(-128, 128)])}
}}  // namespace platform::elementary
"""
open("platform/ElementaryTables.cpp", "w").write(source)
