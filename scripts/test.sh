#!/usr/bin/env bash
# The whole test run from a fresh clone: dependencies, native build and tests, sanitizer
# runs, a short fuzz run, the Windows cross build and its tests under Wine. Each phase prints
# how long it took; the run ends with ctest's summary of the native run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
start=$SECONDS
phase_start=$SECONDS
phase() {
  echo "== $1: $((SECONDS - phase_start)) s (total $((SECONDS - start)) s)"
  phase_start=$SECONDS
}

bash scripts/deps.sh
phase "dependencies"

cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$jobs"
phase "win64 build"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
phase "sanitize build"
ctest --preset sanitize -j "$jobs" --timeout 900 --output-on-failure
phase "sanitize tests"

# Every fuzz harness for a few seconds from its seeds, so that a regression fails here.
bash scripts/fuzz.sh --seconds 5
phase "fuzz build and run"

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
phase "tsan build"
ctest --preset tsan -j "$jobs" --timeout 900 --output-on-failure
phase "tsan tests"

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
cmake --build --preset default --target format-check
phase "default build"

# The Windows programs under Wine, one at a time (they share the prefix's desktop); they compare
# with pictures the native build draws, so they run after it.
wine_status=0
ctest --preset win64 -L wine --timeout 900 || wine_status=$?
phase "wine tests"

ctest --preset default -j "$jobs" --timeout 900
phase "default tests"
exit "$wine_status"
