#!/usr/bin/env bash
# Runs two builds of moneycalc-cli over the same texts and lists every line whose output or
# report differs: the fuzz corpus (each file one calculation), the expressions quoted in the
# engine and calculator tests, and COUNT generated expressions, in the text, JSON, C-style
# and folding modes. Results and messages must agree except where a change meant them to.
#   tests/sweep/compare-cli.sh OLD-CLI NEW-CLI [COUNT] [SEED]
set -euo pipefail
old=$1 new=$2 count=${3:-100000} seed=${4:-1}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One calculation a line: tabs and line ends inside a corpus file become spaces.
for file in "$here"/../fuzz/corpus/*; do tr '\t\r\n' '   ' <"$file"; echo; done >"$work/corpus"
grep -ohE '\{"[^"\\]*(\\.[^"\\]*)*",' "$here"/../engine/*.cpp "$here"/../calculator/CalculateTest.cpp |
  sed -E 's/^\{"(.*)",$/\1/' | grep -v '\\' | sort -u >"$work/cases"
python3 "$here/generate-expressions.py" "$count" "$seed" >"$work/generated"

differing=0
for input in corpus cases generated; do
  for mode in "" --json --cstyle --fold; do
    # Each line is numbered on the error stream; put every report beside its line.
    for side in old new; do
      "${!side}" $mode <"$work/$input" >"$work/out" 2>"$work/err" || true
      awk -v errs="$work/err" 'BEGIN { while ((getline l < errs) > 0) { n = l; sub(/:.*/, "", n); e[n] = l } }
           { print NR "\t" $0 "\t" e[NR] }' "$work/out" >"$work/$side"
    done
    a=$work/old b=$work/new
    lines=$(wc -l <"$work/$input")
    diffs=$(diff "$a" "$b" | grep -c '^>' || true)
    differing=$((differing + diffs))
    printf '%-10s %-9s %7d lines, %5d differ\n' "$input" "${mode:-text}" "$lines" "$diffs"
    if [ "$diffs" -gt 0 ]; then
      { diff "$a" "$b" || true; } | grep '^>' | cut -f1 | tr -d "> " | sed -n "1,${SHOW:-5}p" | while read -r n; do
        echo "    line $n: $(sed -n "${n}p" "$work/$input")"
        echo "      old: $(sed -n "${n}p" "$a" | cut -f2-)"
        echo "      new: $(sed -n "${n}p" "$b" | cut -f2-)"
      done
    fi
  done
done
echo "$differing differing lines in all"
[ "$differing" -eq 0 ]
