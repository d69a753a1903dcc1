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

echo "== unit tests"
# Optimised as the program is, but without debug information, which costs a
# fifth of the build and most of the linking; the sanitizer stage keeps it.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DMORVI_BUILD_APP=ON -DMORVI_BUILD_TESTS=ON -DMORVI_BUILD_BENCH=ON -DMORVI_BUILD_TOOLS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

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

echo "== fuzz targets"
scripts/fuzz.sh "${FUZZ_SECONDS:-30}" build-asan
