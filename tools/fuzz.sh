#!/bin/sh
# Builds the fuzz targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer) in build-fuzz,
# writes their seed corpora and runs every target for FUZZ_SECONDS seconds (default 60), all
# targets at once. Reports each target's executions and findings; exits non-zero on any finding.
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_TARGETS   targets to run, e.g. "listing key_script" (default: all)
#   FUZZ_BUILD     build directory (default build-fuzz)
#   FUZZ_WORKERS   fuzzing processes per target, sharing its corpus (default 1)
#   FUZZ_RUNS      executions per target, shared among its workers: a target stops when it has
#                  made them, or at FUZZ_SECONDS (default: no count, only the time)
# Each target keeps its growing corpus in $FUZZ_BUILD/fuzz/corpus/<target>; a finding (the input
# that crashed, leaked, hung or tripped a sanitizer) is left in $FUZZ_BUILD/fuzz/findings/<target>.
set -eu
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
workers=${FUZZ_WORKERS:-1}
runs_each=
[ -z "${FUZZ_RUNS:-}" ] || runs_each="-runs=$(((FUZZ_RUNS + workers - 1) / workers))"
jobs=$(nproc)

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVGAPAL_FUZZ=ON >"$build/fuzz-configure.log" 2>&1 || { cat "$build/fuzz-configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target fuzz_targets make_fuzz_corpus >"$build/fuzz-build.log" 2>&1 ||
    { tail -50 "$build/fuzz-build.log"; exit 1; }

out="$build/fuzz"
rm -rf "$out/seeds"
"$build/make_fuzz_corpus" "$out/seeds"

targets=${FUZZ_TARGETS:-$(cd "$out/seeds" && ls)}
for t in $targets; do
    [ -x "$build/fuzz_$t" ] || { echo "no fuzz target fuzz_$t" >&2; exit 1; }
    mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs"
    # Findings of an earlier run are kept aside, so this run's report counts only its own.
    if [ -n "$(ls "$out/findings/$t")" ]; then
        mkdir -p "$out/findings-earlier/$t"
        mv "$out/findings/$t"/* "$out/findings-earlier/$t/"
    fi
    rm -f "$out/logs/$t".*
    w=1
    while [ "$w" -le "$workers" ]; do
        # -timeout: an input that takes 10 s is a hang; -rss_limit_mb: memory runaway is a finding.
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "$build/fuzz_$t" -max_total_time="$seconds" $runs_each -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$out/findings/$t/" \
            "$out/corpus/$t" "$out/seeds/$t" >"$out/logs/$t.$w.log" 2>&1 &
        echo $! >>"$out/logs/$t.pids"
        w=$((w + 1))
    done
done

failed=0
clean_targets=0
dirty_targets=0
printf '%-14s %14s  %s\n' target executions findings
for t in $targets; do
    status=0
    for pid in $(cat "$out/logs/$t.pids"); do
        wait "$pid" || status=$?
    done
    rm -f "$out/logs/$t.pids"
    runs=0
    for log in "$out/logs/$t".*.log; do
        n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        [ -n "$n" ] || n=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -1)
        runs=$((runs + ${n:-0}))
    done
    findings=$(ls "$out/findings/$t" | wc -l)
    if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
        failed=1
        dirty_targets=$((dirty_targets + 1))
        printf '%-14s %14s  %s (exit %s; logs %s)\n' "$t" "$runs" "$findings" "$status" "$out/logs/$t.*.log"
        ls "$out/findings/$t" | sed 's/^/    /'
    else
        clean_targets=$((clean_targets + 1))
        printf '%-14s %14s  %s\n' "$t" "$runs" 0
    fi
done
[ "$failed" -eq 0 ] && echo "fuzz: no findings" || echo "fuzz: FINDINGS (inputs in $out/findings)"
# One line a CI reader understands: a target passes when it ran clean.
echo "fuzz: $clean_targets passed, $dirty_targets failed"
exit "$failed"
