#!/usr/bin/env bash
# The main job: build, then let the program play the practice game headless.
#
#   run.sh [nimbo play options...]     headless, on the virtual clock (the default)
#   run.sh --x11 [--display :N]        the Linux program, crossword-nimbo, beside the practice
#                                      game's X11 window on the display in DISPLAY (or :N)
#   run.sh --browser chromium|firefox [crossword-nimbo options]
#       the practice game's web page in a real browser, on a new Xvfb display when DISPLAY is
#       not set, with crossword-nimbo beside it; Ctrl+C ends all
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
mode=headless
display=${DISPLAY:-}
browser=""
while (($#)); do
  case "$1" in
    --x11) mode=x11; shift ;;
    --display) display=$2; shift 2 ;;
    --browser) mode=browser; browser=${2:-}; shift $(($# > 1 ? 2 : 1)) ;;
    *) break ;;
  esac
done
cmake --preset release >/dev/null

# A folder of its own for crossword-nimbo, which keeps its settings and data files beside it,
# with the practice game's data files.
program_folder() {
  folder=build-release/crossword-nimbo.run
  mkdir -p "$folder"
  cp build-release/crossword-nimbo "$folder/"
  ./build-release/nimbo practice data "$folder" >/dev/null
}

case "$mode" in
  headless)
    cmake --build --preset release -j "$(nproc)" --target nimbo
    exec ./build-release/nimbo play "$@"
    ;;
  x11)
    [ -n "$display" ] || { echo "run.sh --x11: no X display (set DISPLAY or pass --display)" >&2; exit 2; }
    export DISPLAY=$display
    cmake --build --preset release -j "$(nproc)" --target crossword-nimbo nimbo-practice nimbo
    program_folder
    ./build-release/nimbo-practice --at 250,30 &
    practice=$!
    trap 'kill $practice 2>/dev/null || true' EXIT
    "$folder/crossword-nimbo"
    ;;
  browser)
    case $browser in
      chromium | firefox) ;;
      *)
        echo "usage: run.sh --browser chromium|firefox [crossword-nimbo options]" >&2
        exit 2
        ;;
    esac
    cmake --build --preset release -j "$(nproc)" --target nimbo practice_web crossword-nimbo
    program_folder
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
    "$folder/crossword-nimbo" "$@"
    ;;
esac
