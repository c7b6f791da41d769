#!/usr/bin/env bash
# The whole test run from a fresh clone: dependencies, native build and tests, sanitizer
# runs, a short fuzz run, the Windows cross build and its tests under Wine. Ends with ctest's
# summary of the native run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$jobs"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs" --timeout 900 --output-on-failure

# Every fuzz harness for a few seconds from its seeds, so that a regression fails here.
bash scripts/fuzz.sh --seconds 5

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs" --timeout 900 --output-on-failure

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
cmake --build --preset default --target format-check

# The Windows programs under Wine, one at a time (they share the prefix's desktop); they compare
# with pictures the native build draws, so they run after it.
wine_status=0
ctest --preset win64 -L wine --timeout 900 || wine_status=$?

ctest --preset default -j "$jobs" --timeout 900
exit "$wine_status"
