#!/bin/sh
# Builds the normal tree, the sanitizer tree and the fuzz tree, runs every
# test in both test trees and each fuzz target for a short bounded time, and
# ends with the time of each stage and the cases that were skipped.
set -e
cd "$(dirname "$0")"
JOBS=$(nproc)
TIMES=""
# stage <name> <command...>: runs the command and keeps its time.
stage() {
  name=$1
  shift
  start=$(date +%s)
  "$@"
  TIMES="$TIMES$(printf '%-24s %5ss' "$name" $(( $(date +%s) - start )))
"
}

stage "installs" ./scripts/install-deps.sh

configure_build() {
  dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}
stage "build" configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "build-asan" configure_build build-asan -DCMAKE_BUILD_TYPE=Debug -DSARVOK_SANITIZE=ON
stage "build-fuzz" env CC=clang CXX=clang++ sh -c '
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSARVOK_FUZZ=ON >/dev/null &&
  cmake --build build-fuzz -j "$1"' sh "$JOBS"

# A case that cannot find what ./test.sh itself installs or builds fails
# instead of skipping.
export SARVOK_REQUIRE_ALL=1
stage "ctest build" ctest --test-dir build --output-on-failure -j "$JOBS"
stage "ctest build-asan" env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"

FUZZ_SECONDS=${FUZZ_SECONDS:-20}
# Each target runs on one core, one target a core; the memory limit each
# is given is far above what they use.
FUZZ_JOBS=${FUZZ_JOBS:-$JOBS}
export FUZZ_SECONDS ROOT="$PWD"
# Undefined behaviour ends a target as a crash does.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fuzz_all() {
  ls build-fuzz/fuzz_* 2>/dev/null | xargs -r -n 1 -P "$FUZZ_JOBS" sh -c '
    f=$1
    [ -x "$f" ] || exit 0
    name=$(basename "$f" | sed "s/^fuzz_//")
    # Absolute paths: a target may change its working directory.
    work=$ROOT/build-fuzz/corpus-$name
    mkdir -p "$work"
    echo "fuzzing $name for ${FUZZ_SECONDS}s"
    "$f" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      "$work" "$ROOT/fuzz/corpus/$name" >"$ROOT/build-fuzz/$name.log" 2>&1 || {
        tail -50 "$ROOT/build-fuzz/$name.log"; echo "fuzz target $name failed"; exit 255; }
  ' sh
}
stage "fuzz" fuzz_all

echo
echo "stage times:"
printf '%s' "$TIMES"
./scripts/skip-report.sh build build-asan
echo "all tests passed"
