#!/usr/bin/env bash
# Builds the practice game's web page with em++ into OUT (default build/web): index.html, page.js,
# practice.js and practice.wasm. The game's own sources, unchanged, with practice/web/ as the host.
# Debian's emscripten keeps its system libraries prebuilt in a frozen cache; with EM_CACHE set to
# another folder, they are built there first (minutes, once).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ -n "${EM_CACHE:-}" ]; then
  export EM_FROZEN_CACHE=  # an empty value lets em++ fill a cache of our own
fi
EMXX=${EMXX:-em++}
sources=(
  practice/game.cpp practice/draw.cpp practice/layout.cpp practice/puzzles.cpp practice/paint.cpp
  practice/scenes.cpp practice/web/page.cpp practice/web/main.cpp
  src/gfx/image.cpp src/gfx/paint.cpp src/ui/bitmap_font.cpp
)
mkdir -p "$out"
cd "$root"
"$EMXX" -std=c++20 -O2 -Wall -Wextra -Werror -Isrc -I. "${sources[@]}" \
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString \
  -o "$out/practice.js"
cp practice/web/index.html practice/web/page.js "$out/"
