#!/usr/bin/env python3
"""Writes N random expressions, one a line, for comparing two builds of the command line.

The same seed gives the same lines. They mix what users type (amounts, the four operations,
brackets, percentages, full-width forms) with every word of the vocabulary, variables,
literal forms (exponents, hexadecimal, a leading decimal mark), truth values, strings and
plain mistakes, so that results and error messages alike are compared.

usage: generate-expressions.py [COUNT] [SEED]
"""
import random
import re
import sys

FUNCTIONS = {
    "exp": 1, "if": 3, "sqr": 1, "sqrt": 1, "abs": 1, "round": 1, "trunc": 1, "ln": 1,
    "log10": 1, "logn": 2, "power": 2, "pow": 2, "intpower": 2, "max": 2, "min": 2, "sin": 1,
    "cos": 1, "tan": 1, "arcsin": 1, "arccos": 1, "arctan2": 2, "arctan": 1, "sinh": 1,
    "cosh": 1, "tanh": 1, "arcsinh": 1, "arccosh": 1, "arctanh": 1, "degtorad": 1,
    "radtodeg": 1,
}
ARITHMETIC = ["+", "-", "*", "/"]
BINARY = ["^", " div ", " mod ", "=", "<>", "<", ">", "<=", ">=", " and ", " or ", " xor "]
PREFIX = ["-", "+", "not "]
POSTFIX = ["!", "%"]
STORING = ["++", "--"]
# Read, never stored into: each line's result then depends on that line alone.
VARIABLES = ["x", "y", "total", "a1", "pi"]
SETUP = ["x:=1234.56", "y:=-0.005", "total:=100", "a1:=3"]


def number(rng):
    kind = rng.random()
    if kind < 0.35:
        return str(rng.randint(0, 10 ** rng.randint(1, 9)))
    if kind < 0.7:
        digits = rng.randint(1, 4)
        return f"{rng.randint(0, 10 ** rng.randint(1, 8))}.{rng.randint(0, 10 ** digits - 1):0{digits}d}"
    if kind < 0.8:
        return f"{rng.randint(1, 99)}e{rng.choice(['', '-', '+'])}{rng.randint(0, 30)}"
    if kind < 0.85:
        return "$" + format(rng.randint(0, 2 ** 32 - 1), "x")
    if kind < 0.9:
        return "." + str(rng.randint(0, 999))
    return rng.choice(["0", "1", "0.005", "0.015", "2.675", "1234.56", "999999999999.995",
                       "1e15", "4294967297", "2147483647", "1e-3", "2e-1"])


def operand(rng, depth):
    kind = rng.random()
    if depth > 2 or kind < 0.5:
        return number(rng)
    if kind < 0.55:
        return rng.choice(VARIABLES)
    if kind < 0.75:
        name = rng.choice(list(FUNCTIONS))
        count = FUNCTIONS[name]
        if rng.random() < 0.05:
            count += rng.choice([-1, 1])
        args = ",".join(expression(rng, depth + 1) for _ in range(max(count, 0)))
        return f"{name}({args})"
    if kind < 0.88:
        return "(" + expression(rng, depth + 1) + ")"
    if kind < 0.93:
        return rng.choice(PREFIX) + operand(rng, depth + 1)
    if kind < 0.97:
        return operand(rng, depth + 1) + rng.choice(POSTFIX)
    # Increments and decrements of a literal, which must leave it as written.
    if kind < 0.985:
        return rng.choice(STORING) + number(rng)
    return number(rng) + rng.choice(STORING)


def expression(rng, depth=0):
    parts = [operand(rng, depth)]
    for _ in range(rng.choice([0, 1, 1, 2, 2, 3])):
        op = rng.choice(ARITHMETIC) if rng.random() < 0.8 else rng.choice(BINARY)
        right = operand(rng, depth)
        # No sign pair that would read as an increment or decrement of a variable.
        parts.append(op + " " if right[:1] in "+-" else op)
        parts.append(right)
    return "".join(parts)


def damaged(rng, text):
    """A mistake as a user makes it: a character doubled, dropped, or a stray one typed."""
    if not text:
        return text
    at = rng.randrange(len(text))
    kind = rng.random()
    if kind < 0.3:
        return text[:at] + text[at] + text[at:]
    if kind < 0.6:
        return text[:at] + text[at + 1:]
    stray = rng.choice([" ", ",", ".", "'", "(", ")", "x", "1", "；", "＋", "。", "e", "$"])
    return text[:at] + stray + text[at:]


def stores_into_a_variable(text):
    """Whether a mistake made an increment, decrement or assignment of a name."""
    return re.search(r"[a-z_)]\s*(\+\+|--|:=)|(\+\+|--)\s*[a-z_(]", text) is not None


FULL_WIDTH = str.maketrans("0123456789+-*/(),.", "０１２３４５６７８９＋－＊／（），．")


def line(rng):
    kind = rng.random()
    if kind < 0.05:
        return "result:=" + expression(rng)
    text = expression(rng)
    if kind < 0.15:
        mistaken = damaged(rng, text)
        return text if stores_into_a_variable(mistaken) else mistaken
    if kind < 0.2:
        return text.translate(FULL_WIDTH)
    if kind < 0.23:
        return f"pos('{rng.choice('abc')}', 'abc')" + rng.choice(["", "+1", "=1"])
    if kind < 0.3:
        return " ".join(text)
    return text


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    rng = random.Random(seed)
    out = sys.stdout
    out.write("\n".join(SETUP) + "\n")
    for _ in range(count - len(SETUP)):
        out.write(line(rng) + "\n")


if __name__ == "__main__":
    main()
