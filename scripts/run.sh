#!/usr/bin/env bash
# The main job: build, then let the program play the practice game headless.
#
#   run.sh [nimbo play options]           headless, on the virtual clock (the default)
#   run.sh --browser chromium|firefox [crossword-nimbo options]
#       the practice game's web page in a real browser, on a new Xvfb display when DISPLAY is
#       not set, with crossword-nimbo beside it when the build has that program; Ctrl+C ends all
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
if [ "${1:-}" != --browser ]; then
  cmake --build --preset release -j "$(nproc)" --target nimbo
  exec ./build-release/nimbo play "$@"
fi

browser=${2:-}
case $browser in
  chromium | firefox) ;;
  *)
    echo "usage: run.sh --browser chromium|firefox [crossword-nimbo options]" >&2
    exit 2
    ;;
esac
shift 2
targets=(nimbo practice_web)
# crossword-nimbo comes with the X11 backend; older trees have no such target.
if cmake --build --preset release --target help | grep -q '^\.\.\. crossword-nimbo$'; then
  targets+=(crossword-nimbo)
fi
cmake --build --preset release -j "$(nproc)" --target "${targets[@]}"

WORK=$(mktemp -d)
source tests/browser/common.bash
trap 'browser_cleanup; rm -rf "$WORK"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  start_display
  echo "started Xvfb and openbox on $DISPLAY"
fi
start_serve ./build-release/nimbo ./build-release/web
start_browser "$browser" "$PAGE_URL"
echo "the practice page $PAGE_URL is open in $browser (window $BROWSER_WINDOW) on $DISPLAY"
if [ -x ./build-release/crossword-nimbo ]; then
  ./build-release/crossword-nimbo "$@"
else
  echo "crossword-nimbo is missing from this build (it comes with the X11 backend); Ctrl+C closes the page"
  wait
fi
