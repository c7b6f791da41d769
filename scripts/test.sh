#!/usr/bin/env bash
# The whole test run from a fresh clone: dependencies, native build and tests, sanitizer
# runs, a short fuzz run, the Windows cross build and its tests under Wine, the X11 tests under
# Xvfb and the practice game's web page in real browsers. Each phase prints how long it took.
#
# The Wine tests play in real time and mostly wait: they run in the background beside the
# sanitizer, fuzz and thread-sanitizer phases, which run niced so the real-time play keeps its
# pace. They compare with pictures the native build draws, so the default build comes first.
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

cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
cmake --build --preset default --target format-check
phase "default build"

cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$jobs"
phase "win64 build"

# One at a time (they share the prefix's desktop); the log is shown when they are done.
wine_log=build-win64/wine-tests.log
wine_started=$SECONDS
ctest --preset win64 -L wine --timeout 900 --output-on-failure >"$wine_log" 2>&1 &
wine_pid=$!
trap 'kill "$wine_pid" 2>/dev/null || true' EXIT

cmake --preset sanitize >/dev/null
nice -n 10 cmake --build --preset sanitize -j "$jobs"
phase "sanitize build"
nice -n 10 ctest --preset sanitize -j "$jobs" --timeout 900 --output-on-failure
phase "sanitize tests"
# The X11 backend's tables and the Linux program's menus and dialogs under the sanitizers, each on
# a virtual display of its own (the preset leaves the x11 label out: its play tests are long).
nice -n 10 ctest --test-dir build-sanitize --timeout 900 --output-on-failure \
  -R '^x11\.(conformance|capture_get_image|stuck_input|menus)$'
phase "sanitize x11 tests"

# Every fuzz harness for a few seconds from its seeds, so that a regression fails here.
nice -n 10 bash scripts/fuzz.sh --seconds 5
phase "fuzz build and run"

cmake --preset tsan >/dev/null
nice -n 10 cmake --build --preset tsan -j "$jobs"
phase "tsan build"
nice -n 10 ctest --preset tsan -j "$jobs" --timeout 900 --output-on-failure
phase "tsan tests"

wine_status=0
wait "$wine_pid" || wine_status=$?
trap - EXIT
cat "$wine_log"
echo "== wine tests (in the background): $((SECONDS - wine_started)) s from their start"
phase "waiting for the wine tests"

# The X11 backend and the Linux program, then the practice game's web page in Chromium and
# Firefox ESR, each on a virtual display of its own, one at a time, once the Wine tests no longer
# compete for the processors. A failure is told at the end, after every phase ran.
x11_status=0
ctest --preset default -L x11 --timeout 900 --output-on-failure || x11_status=$?
phase "x11 tests"
browser_status=0
ctest --preset default -L browser --timeout 900 --output-on-failure || browser_status=$?
phase "browser tests"

ctest --preset default -j "$jobs" --timeout 900 -LE 'x11|browser'
phase "default tests"
[ "$x11_status" -eq 0 ] || exit "$x11_status"
[ "$browser_status" -eq 0 ] || exit "$browser_status"
exit "$wine_status"
