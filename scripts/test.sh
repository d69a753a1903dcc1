#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the unit tests,
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and
# each fuzz target for a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/start-cups.sh
export QT_QPA_PLATFORM=offscreen
export MORVI_TEST_DISPLAY; MORVI_TEST_DISPLAY=$(scripts/start-xvfb.sh $$) # X server for the demonstration tests
# A second one with a window manager, for the placement of framed windows
export MORVI_TEST_WM_DISPLAY; MORVI_TEST_WM_DISPLAY=$(scripts/start-xvfb.sh $$ --window-manager)
jobs=$(nproc)

# Every process that the stages below start, and whatever those start in turn,
# inherits this mark in its environment; the services above, started before
# it, do not carry it. A marked process still running after a stage was left
# behind by a test: it is named and ended, and the run fails.
export MORVI_TEST_RUN; MORVI_TEST_RUN="$$.$(date +%s%N)"

# The marked processes still running, one "pid command line" a line. Only
# bash's own commands: a program started here would carry the mark itself.
marked_processes() {
  local dir pid stat entry arg args
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
    { IFS= read -r stat <"$dir/stat"; } 2>/dev/null || continue
    stat=${stat##*) }
    [[ ${stat%% *} == [ZX] ]] && continue # ended, not yet reaped
    while IFS= read -r -d '' entry; do
      [[ $entry == "MORVI_TEST_RUN=$MORVI_TEST_RUN" ]] || continue
      args=()
      while IFS= read -r -d '' arg; do args+=("$arg"); done <"$dir/cmdline"
      echo "$pid ${args[*]}"
      break
    done 2>/dev/null <"$dir/environ"
  done
  return 0 # a process that ended while it was looked at is no failure
}

# Names and ends what the stage left running; fails when it left anything.
end_leftovers() {
  local left pid
  left=$(marked_processes)
  [[ -z "$left" ]] && return 0
  echo "== $1 left processes running (now ended):" >&2
  echo "$left" >&2
  while read -r pid _; do kill -KILL "$pid" 2>/dev/null || true; done <<<"$left"
  return 1
}
# A stage that fails ends the script: what it left is ended all the same.
trap 'end_leftovers "the failed stage" || true' EXIT

echo "== unit tests"
# Optimised as the program is, but without debug information, which costs a
# fifth of the build and most of the linking; the sanitizer stage keeps it.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DMORVI_BUILD_APP=ON -DMORVI_BUILD_TESTS=ON -DMORVI_BUILD_BENCH=ON -DMORVI_BUILD_TOOLS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
end_leftovers "the unit tests"

echo "== unit tests with sanitizers"
# One clang build serves the sanitizer tests and the fuzz targets: its libraries
# carry the fuzzer's coverage as well, which saves a third build of the stack.
# A folder configured by another compiler is made anew.
if [[ -f build-asan/CMakeCache.txt ]] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' build-asan/CMakeCache.txt; then
  rm -rf build-asan
fi
# Line tables are all the sanitizers' reports need, at two thirds of the compile.
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DMORVI_SANITIZE=ON -DMORVI_FUZZ=ON \
  -DMORVI_BUILD_APP=OFF -DMORVI_BUILD_BENCH=OFF -DMORVI_BUILD_TOOLS=OFF >/dev/null
cmake --build build-asan -j "$jobs"
# Leaks count, except the few that system libraries keep for the life of the process.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/scripts/lsan-suppressions.txt" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
end_leftovers "the unit tests with sanitizers"

echo "== fuzz targets"
scripts/fuzz.sh "${FUZZ_SECONDS:-30}" build-asan
end_leftovers "the fuzz targets"
