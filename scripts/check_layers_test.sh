#!/usr/bin/env bash
# scripts/check_layers.sh on small trees written here: what it lets pass, what it refuses and
# what it says, including the exception list that can only shrink.
set -u
check="$(cd "$(dirname "$0")" && pwd)/check_layers.sh"
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
failures=0
cases=0

# expect NAME STATUS TEXT EXCEPTIONS FILE:INCLUDE...
# Writes a tree in which each FILE (a path in the tree, under src/ or beside it) holds
# `#include "INCLUDE"` on its third line (after a comment and a system include), with EXCEPTIONS as
# the exception list, and runs the check. It must exit with STATUS and print every line of TEXT
# (each as part of a line).
expect() {
  local name=$1 want_status=$2 want_text=$3 exceptions=$4
  shift 4
  cases=$((cases + 1))
  local tree="$DIR/$cases"
  mkdir -p "$tree/scripts" "$tree/src"
  printf '%s' "$exceptions" >"$tree/scripts/layer_exceptions.txt"
  local include_line file
  for include_line in "$@"; do
    file="$tree/${include_line%%:*}"
    mkdir -p "$(dirname "$file")"
    printf '// %s\n#include <vector>\n#include "%s"\n' "$name" "${include_line#*:}" >>"$file"
  done
  local out status missing="" want
  out=$(bash "$check" "$tree" 2>&1)
  status=$?
  while IFS= read -r want; do
    grep -qF -- "$want" <<<"$out" || missing+="    expected a line with: $want"$'\n'
  done <<<"$want_text"
  if [ "$status" -ne "$want_status" ] || [ -n "$missing" ]; then
    echo "FAIL: $name: exit $status (expected $want_status)"
    printf '%s' "$missing"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

# Includes that point down, from every rank and from beside src/, pass; so do includes of the
# file's own folder, with or without the folder's name.
expect "downward" 0 "layers: ok (16 includes checked, 0 known exceptions)" "" \
  src/gfx/image.cpp:gfx/image.h src/platform/platform.h:gfx/image.h \
  src/settings/config.h:platform/platform.h src/questions/questions.h:platform/platform.h \
  src/screen/puzzle_id.h:questions/signature_index.h src/engine/decision.h:screen/model.h \
  src/ui/options.h:engine/play_state.h src/update/updater.cpp:settings/config.h src/app/context.h:input/random.h \
  src/sim/play_world.h:linux/folder_resources.h src/win32/app/main.cpp:app/program.h \
  src/screen/scan.cpp:detectors.h practice/data.cpp:questions/clue_lines.h practice/browser.h:sim/desktop.h \
  practice/windows/main.cpp:win32/gdi.h tools/cmd_art.cpp:art/art.h

# A planted upward include fails, naming the file, the line, the include and the rule.
expect "gfx includes platform" 1 \
  'error: src/gfx/image.h:3: #include "platform/platform.h": gfx/ may not include platform/, a higher layer' "" \
  src/gfx/image.h:platform/platform.h
expect "middle includes app" 1 'src/ui/hint_display.h:3: #include "app/context.h": ui/ may not include app/' "" \
  src/ui/hint_display.h:app/context.h
expect "app includes a backend" 1 'src/app/program.cpp:3: #include "sim/desktop.h": app/ may not include sim/' "" \
  src/app/program.cpp:sim/desktop.h
expect "screen includes engine" 1 \
  'src/screen/model.h:3: #include "engine/play_state.h": screen/ may not include engine/, a higher layer' "" \
  src/screen/model.h:engine/play_state.h
expect "settings includes engine" 1 \
  'src/settings/options.h:3: #include "engine/play_state.h": settings/ may not include engine/, a higher layer' "" \
  src/settings/options.h:engine/play_state.h
expect "questions include screen" 1 \
  'src/questions/questions.h:3: #include "screen/model.h": questions/ may not include screen/, a higher layer' "" \
  src/questions/questions.h:screen/model.h
expect "a backend includes practice" 1 'src/sim/desktop.cpp:3: #include "practice/game.h": sim/ may not include practice/' \
  "" src/sim/desktop.cpp:practice/game.h
expect "practice includes tools" 1 'practice/game.cpp:3: #include "tools/args.h": practice/ may not include tools/' "" \
  practice/game.cpp:tools/args.h

# Peers include each other not at all.
expect "peers" 1 \
  'src/input/executor.h:3: #include "ui/main_window.h": input/ may not include ui/, its peer of the same rank' "" \
  src/input/executor.h:ui/main_window.h

# A cycle fails wherever it turns upward: through two middle folders (which the check passed while
# they shared a rank) and through two peers, where both includes are named.
expect "cycle through settings and engine" 1 \
  'src/settings/options.h:3: #include "engine/play_state.h": settings/ may not include engine/' "" \
  src/engine/decision.h:settings/config.h src/settings/options.h:engine/play_state.h
expect "cycle of peers" 1 \
  $'src/update/updater.h:3: #include "input/random.h": update/ may not include input/\nsrc/input/random.h:3: #include "update/updater.h": input/ may not include update/' \
  "" src/update/updater.h:input/random.h src/input/random.h:update/updater.h

# The practice game borrows none of the program's recognition or play, though they rank below it.
expect "practice includes screen" 1 \
  'practice/data.cpp:3: #include "screen/clue_lines.h": practice/ includes none of screen/, engine/, input/, app/' "" \
  practice/data.cpp:screen/clue_lines.h
expect "practice includes app" 1 'practice/browser.cpp:3: #include "app/program.h": practice/ includes none of' "" \
  practice/browser.cpp:app/program.h

expect "unknown folder of src" 1 'src/extra/thing.cpp: extra/ has no rank' "" src/extra/thing.cpp:gfx/image.h
expect "include of an unknown folder" 1 '"extra/thing.h": extra/ is not a folder with a rank' "" \
  src/app/play.cpp:extra/thing.h

# Listed violations pass as known; a new one beside them still fails.
expect "known violation" 0 'known: src/screen/scan.cpp:3: #include "input/injection.h"' \
  $'# waiting for the executor split\nsrc/screen/scan.cpp -> input/injection.h\n' src/screen/scan.cpp:input/injection.h
expect "new violation beside a known one" 1 'error: src/screen/windows.cpp:3: #include "input/injection.h"' \
  $'src/screen/scan.cpp -> input/injection.h\n' src/screen/scan.cpp:input/injection.h \
  src/screen/windows.cpp:input/injection.h

# The list only shrinks: an entry that no longer occurs, or never broke a rule, fails.
expect "fixed but still listed" 1 \
  "scripts/layer_exceptions.txt:1: 'src/screen/scan.cpp -> input/injection.h' no longer occurs as a violation" \
  $'src/screen/scan.cpp -> input/injection.h\n' src/screen/scan.cpp:platform/platform.h
expect "listed but allowed" 1 "'src/input/executor.cpp -> screen/game_screen.h' no longer occurs as a violation" \
  $'src/input/executor.cpp -> screen/game_screen.h\n' src/input/executor.cpp:screen/game_screen.h
expect "malformed entry" 1 "scripts/layer_exceptions.txt:1: 'src/screen/scan.cpp input/injection.h' is not" \
  $'src/screen/scan.cpp input/injection.h\n' src/screen/scan.cpp:input/injection.h

if [ "$failures" -ne 0 ]; then
  echo "$failures of $cases cases failed"
  exit 1
fi
echo "all $cases cases passed"
