#!/usr/bin/env python3
"""Writes platform/ElementaryTables.cpp: the constants and tables of the elementary functions'
fast paths, each value the nearest (or, where the comment says so, the cut) multiple of its
unit. Needs mpmath. Run from the source root:
    python3 tools/elementary_tables.py && clang-format -i platform/ElementaryTables.cpp"""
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


def q128(value):
    n = int(nint(value * mpf(2) ** 128))
    return f"{{0x{n >> 64:016X}, 0x{n & (2**64 - 1):016X}}}"


# The logarithm's reciprocals: 1/(1 + (i+1)/256) cut to 24 bits, so that m × r ≤ 1 on the
# interval [1 + i/256, 1 + (i+1)/256) of m.
reciprocals = [int(floor(mpf(2) ** 24 / (1 + mpf(i + 1) / 256))) for i in range(256)]

two_over_pi = int(floor(2 / pi * mpf(2) ** 256))
ln2 = int(nint(mp.log(2) * mpf(2) ** 128))

source = f"""// Written by tools/elementary_tables.py; the tests check every value against MPFR.
#include "ElementaryTables.h"

namespace platform::elementary {{

// 2/π × 2^256, cut.
const std::uint64_t TwoOverPi[4] = {{{words(two_over_pi, 4)}}};
// ln 2 × 2^128, nearest.
const TWordPair Ln2 = {{0x{ln2 >> 64:016X}, 0x{ln2 & (2**64 - 1):016X}}};
// 1/ln 2 and π, × 2^126, nearest.
const TWordPair InverseLn2 = {q128(1 / mp.log(2) / 4)};
const TWordPair Pi = {q128(pi / 4)};

// sin(j/256) and cos(j/256) × 2^127 for j = 0 … 201.
{table("SineTable", [sin(mpf(j) / 256) for j in range(202)])}
{table("CosineTable", [cos(mpf(j) / 256) for j in range(202)])}
// 2^(j/256) × 2^127 for j = 0 … 255.
{table("Exp2Table", [power(2, mpf(j) / 256) for j in range(256)])}
// The logarithm's reciprocals r_i × 2^24 and −log2(r_i) × 2^127 for i = 0 … 255.
const std::uint32_t LogReciprocals[] = {{{", ".join(str(r) for r in reciprocals)}}};
{table("LogTable", [-mp.log(mpf(r) / mpf(2) ** 24, 2) for r in reciprocals])}
// atan(j/64) × 2^127 for j = 0 … 64.
{table("ArcTangentTable", [mp.atan(mpf(j) / 64) for j in range(65)])}
}}  // namespace platform::elementary
"""
open("platform/ElementaryTables.cpp", "w").write(source)
