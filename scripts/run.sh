#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The program alone, in its own build folder, so that the test libraries are not needed.
cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVI_BUILD_TESTS=OFF \
  -DMORVI_BUILD_BENCH=OFF -DMORVI_BUILD_TOOLS=OFF >/dev/null
cmake --build build-app --target morvi
exec build-app/morvi "$@"
