#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds
# (default 30) on its seed corpus; a crash fails the script.
#   scripts/fuzz.sh [seconds] [build folder]
# Without a folder the targets get an optimised build of their own in
# build-fuzz; the test command passes its sanitizer build, which has them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${2:-}
if [[ -z "$build" ]]; then
  build=build-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMORVI_FUZZ=ON -DMORVI_BUILD_APP=OFF -DMORVI_BUILD_TESTS=OFF -DMORVI_BUILD_BENCH=OFF \
    -DMORVI_BUILD_TOOLS=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

# The design targets start from the sample designs of the render tests.
designs="$build"/seeds/designs
"$build"/fuzz/design_seeds "$designs"

targets=$(find "$build"/fuzz -maxdepth 1 -type f -name '*_fuzz' -perm -u+x | sort)
[[ -n "$targets" ]] || { echo "no fuzz targets yet"; exit 0; }
# The sanitizer stage's leak suppressions hold for the targets too.
export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan-suppressions.txt"
pids=()
for t in $targets; do
  name=$(basename "$t")
  corpus=fuzz/corpus/${name%_fuzz}
  work="$build"/corpus/$name
  mkdir -p "$work" "$corpus"
  seeds=()
  [[ $name == render_design_fuzz || $name == design_window_fuzz ]] && seeds=("$designs")
  ( "$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
      -artifact_prefix="$build"/"$name"- "$work" "$corpus" "${seeds[@]}" \
      >"$build"/"$name".log 2>&1 \
    && echo "$name: ok" ) || { echo "$name: FAILED"; tail -40 "$build"/"$name".log; exit 1; } &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
