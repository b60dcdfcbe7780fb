#!/bin/sh
# Builds the normal tree, the sanitizer tree and the fuzz tree, runs every
# test in both test trees and each fuzz target for a short bounded time.
set -e
cd "$(dirname "$0")"
./scripts/install-deps.sh
JOBS=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSARVOK_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$JOBS"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSARVOK_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$JOBS"

ctest --test-dir build --output-on-failure -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"

FUZZ_SECONDS=${FUZZ_SECONDS:-20}
# Each target runs on one core; a few at once keep the run short without
# crowding the memory limit each is given.
FUZZ_JOBS=${FUZZ_JOBS:-$(( JOBS > 1 ? JOBS / 2 : 1 ))}
export FUZZ_SECONDS ROOT="$PWD"
# Undefined behaviour found by a fuzz target fails the stage like a crash.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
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
echo "all tests passed"
