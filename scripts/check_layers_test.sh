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
# Writes a tree in which each FILE of src/ holds `#include "INCLUDE"` on its third line (after a
# comment and a system include), with EXCEPTIONS as the exception list, and runs the check. It
# must exit with STATUS and print a line containing TEXT.
expect() {
  local name=$1 want_status=$2 want_text=$3 exceptions=$4
  shift 4
  cases=$((cases + 1))
  local tree="$DIR/$cases"
  mkdir -p "$tree/scripts" "$tree/src"
  printf '%s' "$exceptions" >"$tree/scripts/layer_exceptions.txt"
  local spec file
  for spec in "$@"; do
    file="$tree/src/${spec%%:*}"
    mkdir -p "$(dirname "$file")"
    printf '// %s\n#include <vector>\n#include "%s"\n' "$name" "${spec#*:}" >>"$file"
  done
  local out status
  out=$(bash "$check" "$tree" 2>&1)
  status=$?
  if [ "$status" -ne "$want_status" ] || ! grep -qF -- "$want_text" <<<"$out"; then
    echo "FAIL: $name: exit $status (expected $want_status), expected a line with: $want_text"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

# Includes that point down or stay within a layer pass.
expect "downward and sideways" 0 "layers: ok (9 includes checked, 0 known exceptions)" "" \
  gfx/image.cpp:gfx/image.h platform/platform.h:gfx/image.h screen/scan.cpp:platform/platform.h \
  screen/scan.cpp:ui/canvas.h input/executor.cpp:screen/game_screen.h app/context.h:engine/play_state.h \
  sim/desktop.h:app/host.h win32/app/main.cpp:screen/model.h screen/scan.cpp:detectors.h

# A planted upward include fails, naming the file, the line, the include and the rule.
expect "gfx includes platform" 1 \
  'error: src/gfx/image.h:3: #include "platform/platform.h": gfx/ may not include platform/, a higher layer' "" \
  gfx/image.h:platform/platform.h
expect "middle includes app" 1 'src/ui/hint_display.h:3: #include "app/context.h": ui/ may not include app/' "" \
  ui/hint_display.h:app/context.h
expect "app includes a backend" 1 'src/app/program.cpp:3: #include "sim/desktop.h": app/ may not include sim/' "" \
  app/program.cpp:sim/desktop.h
expect "screen includes input" 1 \
  'src/screen/scan.cpp:3: #include "input/injection.h": screen/ includes neither input/ nor engine/' "" \
  screen/scan.cpp:input/injection.h
expect "screen includes engine" 1 'src/screen/model.h:3: #include "engine/play_state.h": screen/ includes neither' "" \
  screen/model.h:engine/play_state.h
expect "unknown folder of src" 1 'src/extra/thing.cpp: extra/ has no layer' "" extra/thing.cpp:gfx/image.h
expect "include of an unknown folder" 1 '"tools/args.h": tools/ is not a folder of src/ with a layer' "" \
  app/play.cpp:tools/args.h

# Listed violations pass as known; a new one beside them still fails.
expect "known violation" 0 'known: src/screen/scan.cpp:3: #include "input/injection.h"' \
  $'# waiting for the executor split\nsrc/screen/scan.cpp -> input/injection.h\n' screen/scan.cpp:input/injection.h
expect "new violation beside a known one" 1 'error: src/screen/windows.cpp:3: #include "input/injection.h"' \
  $'src/screen/scan.cpp -> input/injection.h\n' screen/scan.cpp:input/injection.h screen/windows.cpp:input/injection.h

# The list only shrinks: an entry that no longer occurs, or never broke a rule, fails.
expect "fixed but still listed" 1 \
  "scripts/layer_exceptions.txt:1: 'src/screen/scan.cpp -> input/injection.h' no longer occurs as a violation" \
  $'src/screen/scan.cpp -> input/injection.h\n' screen/scan.cpp:platform/platform.h
expect "listed but allowed" 1 "'src/input/executor.cpp -> screen/game_screen.h' no longer occurs as a violation" \
  $'src/input/executor.cpp -> screen/game_screen.h\n' input/executor.cpp:screen/game_screen.h
expect "malformed entry" 1 "scripts/layer_exceptions.txt:1: 'src/screen/scan.cpp input/injection.h' is not" \
  $'src/screen/scan.cpp input/injection.h\n' screen/scan.cpp:input/injection.h

if [ "$failures" -ne 0 ]; then
  echo "$failures of $cases cases failed"
  exit 1
fi
echo "all $cases cases passed"
