#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of engine/ and platform/, and
# its bound on cognitive complexity over the rest of the program; any finding fails. Reads the
# compile commands of the given build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tidy=$(command -v clang-tidy || command -v clang-tidy-14)
ls engine/*.cpp platform/*.cpp | xargs -P 2 -n 1 "$tidy" -p "$build" --quiet
# The rest of the program keeps only the bound on each function's cognitive complexity.
ls calculator/*.cpp cli/*.cpp dialogs/*.cpp startup/*.cpp | xargs -P 2 -n 4 "$tidy" -p "$build" --quiet \
  --checks='-*,readability-function-cognitive-complexity' \
  --header-filter='/(calculator|cli|dialogs|startup)/'
