#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds into build/.
#   scripts/setup.sh program   what the program needs; builds the program alone
#   scripts/setup.sh all       also what the tests need; builds the program and the tests
# A normal user gets the packages through sudo; nothing else runs as root. Safe to run
# again: nothing is reinstalled or rebuilt without need.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  program) lists=(scripts/program-packages.txt) tests=OFF ;;
  all) lists=(scripts/program-packages.txt scripts/test-packages.txt) tests=ON ;;
  *) echo "usage: scripts/setup.sh program|all" >&2; exit 2 ;;
esac

mapfile -t packages < <(sed 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d')
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if ((${#missing[@]})); then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "sudo is not installed: install them as root with" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      echo "or install sudo, then run this again." >&2
      exit 1
    fi
    echo "Installing the missing Debian packages with sudo: ${missing[*]}" >&2
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_type=${BUILD_TYPE:-Release}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DMONEYCALC_TESTS="$tests" -DMONEYCALC_BENCH="$tests" >/dev/null
cmake --build build -j2
