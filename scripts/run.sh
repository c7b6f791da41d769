#!/usr/bin/env bash
# The main job: build, then let the program play the practice game headless.
#
#   run.sh [nimbo play options...]     headless, on the virtual clock (the default)
#   run.sh --x11 [--display :N]        the Linux program, crossword-nimbo, beside the practice
#                                      game's X11 window on the display in DISPLAY (or :N)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
mode=headless
display=${DISPLAY:-}
while (($#)); do
  case "$1" in
    --x11) mode=x11; shift ;;
    --display) display=$2; shift 2 ;;
    *) break ;;
  esac
done
cmake --preset release >/dev/null
case "$mode" in
  headless)
    cmake --build --preset release -j "$(nproc)" --target nimbo
    exec ./build-release/nimbo play "$@"
    ;;
  x11)
    [ -n "$display" ] || { echo "run.sh --x11: no X display (set DISPLAY or pass --display)" >&2; exit 2; }
    export DISPLAY=$display
    cmake --build --preset release -j "$(nproc)" --target crossword-nimbo nimbo-practice nimbo
    # The program keeps its settings and data files beside it: a folder of its own, with the
    # practice game's data files.
    folder=build-release/crossword-nimbo.run
    mkdir -p "$folder"
    cp build-release/crossword-nimbo "$folder/"
    ./build-release/nimbo practice data "$folder" >/dev/null
    ./build-release/nimbo-practice --at 250,30 &
    practice=$!
    trap 'kill $practice 2>/dev/null || true' EXIT
    "$folder/crossword-nimbo"
    ;;
esac
