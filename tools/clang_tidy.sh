#!/bin/sh
# Runs clang-tidy with the checks of .clang-tidy over every source file of the program and its
# tools, in a clang build directory of its own (build-tidy) for the compile commands. Any finding
# fails (exit status 1).
set -e
status=""
cd "$(dirname "$0")/.."
BUILD=${TIDY_BUILD:-build-tidy}
cmake -S . -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
command -v clang-tidy >/dev/null || { echo "clang-tidy: not installed" >&2; exit 1; }
root=$(pwd)
# The browser build's own files (web_*) are compiled by emscripten only: not in this build.
ls platform/*/*.cpp state/*.cpp files/*.cpp background/*.cpp editor/*.cpp shell/*.cpp \
    interchange/*.cpp cli/*.cpp tools/*.cpp tools/fuzz_corpus/*.cpp | grep -v '/web_' |
    xargs -P "${JOBS:-$(nproc)}" -n 4 clang-tidy -quiet -p "$BUILD" \
        --header-filter="^$root/(platform|state|files|background|editor|shell|interchange|cli|tools)/" \
        >"$BUILD/clang-tidy.txt" 2>"$BUILD/clang-tidy.err" || status=$?
# clang-tidy exits non-zero on a finding; the findings themselves are on standard output.
if grep -q 'error:\|warning:' "$BUILD/clang-tidy.txt" || [ -n "$status" ]; then
    grep -E 'error:|warning:' "$BUILD/clang-tidy.txt" | sort -u
    grep -E 'error' "$BUILD/clang-tidy.err" | grep -v 'warnings generated' | sort -u
    echo "clang-tidy: findings above" >&2
    exit 1
fi
echo "clang-tidy: no findings"
