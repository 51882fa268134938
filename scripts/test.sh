#!/usr/bin/env bash
# Installs what the program and the tests need, builds both, then runs the whole suite three
# ways: the Release build (each case alone, then each test program whole in shuffled order),
# a second build under AddressSanitizer + UndefinedBehaviorSanitizer (any report or leak
# fails), and, when clang is installed, the fuzz targets for a bounded time. On x86-64 the
# command line is built once more with the numbers every processor computes
# (MONEYCALC_PORTABLE_NUMBERS) and must give the same bytes as the Release build, and the whole
# project is cross-built for arm64 (scripts/cross.sh): its tests without a window run under
# qemu-user, its command line must give the same bytes, its packages must be clean. Where
# clang-format and clang-tidy are installed, the layout of every source is checked, the checks
# of .clang-tidy run over engine/ and platform/ and its bound on cognitive complexity over the
# rest of the program.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/setup.sh all

echo "== Release build: tests"
ctest --test-dir build --output-on-failure -j2
echo "== Release build: each test program whole, shuffled, three times"
ctest --test-dir build -C Shuffled -L Shuffled --output-on-failure -j2

if [ "$(uname -m)" = x86_64 ]; then
  echo "== Portable numbers: the command line without the x87 unit gives the same bytes"
  cmake -S . -B build-portable -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMONEYCALC_PORTABLE_NUMBERS=ON -DMONEYCALC_GUI=OFF -DMONEYCALC_TESTS=OFF \
    -DMONEYCALC_BENCH=OFF >/dev/null
  cmake --build build-portable -j2 --target moneycalc-cli
  tests/sweep/compare-cli.sh build/bin/moneycalc-cli build-portable/bin/moneycalc-cli 100000
fi

if [ "$(uname -m)" = x86_64 ]; then
  echo "== arm64: cross-built, its tests under qemu-user, the same bytes, its packages"
  scripts/cross.sh arm64
fi

if command -v clang-format >/dev/null; then
  echo "== clang-format: every source as .clang-format lays it out"
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
fi

if command -v clang-tidy >/dev/null || command -v clang-tidy-14 >/dev/null; then
  echo "== clang-tidy: engine/ and platform/, and the complexity of every function"
  scripts/tidy.sh build
fi

echo "== ASan + UBSan build: tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMONEYCALC_SANITIZE=ON -DMONEYCALC_BENCH=OFF >/dev/null
cmake --build build-asan -j2
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j2

if command -v clang++ >/dev/null && [ -d tests/fuzz ]; then
  echo "== Fuzzing"
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMONEYCALC_FUZZ=ON -DMONEYCALC_GUI=OFF -DMONEYCALC_TESTS=OFF -DMONEYCALC_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j2
  tests/fuzz/run.sh build-fuzz "${FUZZ_SECONDS:-60}"
fi
echo "== All tests passed"
