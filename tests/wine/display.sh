#!/usr/bin/env bash
# The game at another scale, and the practice game at other densities, under Wine.
# - NimboPractice.exe drawn at 125 % and 150 % display scaling beside the play loop on the Win32
#   backend (wine_play.exe): within ten seconds of its start, by its own clock, its notice says
#   so, and however often AutoPlay is pressed (a real X click) the game is clicked nowhere.
# - NimboPractice.exe at 120 and 144 dots per inch (LogPixels in the prefix): the program's
#   snapshot of it (window_tool.exe, through the Win32 backend) equals the simulated browser's
#   picture pixel for pixel, and the program's clicks land on the pixel aimed at: three pixels
#   outside a tile's edge hits nothing, three inside opens the puzzle.
# Pictures and logs go to OUT_DIR.
# Run through wine_run.sh: display.sh wine_play.exe NimboPractice.exe window_tool.exe NIMBO_TOOL OUT_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
play_exe=$1 practice_exe=$2 window_tool=$3 tool=$4 out=$5
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
started=$(date +%s)
counters=""
practice_pid="" program_pid=""

stop() {
  for pid in $program_pid $practice_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $program_pid $practice_pid; do wait "$pid" 2>/dev/null || true; done
  program_pid="" practice_pid=""
}
shot() { import -window root -crop 1240x740+0+0 +repage "$out/$1.png" 2>/dev/null || true; }
on_fail() {
  shot failure
  stop
  "$NIMBO_WINE" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
}

# The practice game with its counters in OUT_DIR/NAME.txt; waits until it has written them.
start_practice() {
  local name=$1
  shift
  counters="$out/$name.txt"
  "$NIMBO_WINE" "$practice_exe" "$(winpath "$counters")" "$@" &
  practice_pid=$!
  wait_until 60 test -f "$counters" || true
  [ -f "$counters" ] || fail "the practice game did not start ($name)"
}

# --- The game drawn larger than the program's pictures.
for scale in 125 150; do
  start_practice "scaled_$scale" --at 40,30 --scale "$scale"
  log="$out/program_$scale.log"
  mkdir -p "$out/prog_$scale"
  cp "$play_exe" "$out/prog_$scale/"
  # No update server answers: the program runs on without its data, which the search needs not.
  "$NIMBO_WINE" "$out/prog_$scale/$(basename "$play_exe")" "http://127.0.0.1:9" >"$log" 2>&1 &
  program_pid=$!
  notice="display scaling or browser zoom is $scale %: set both to 100 %"
  says() { grep -q "^notice [0-9]* $notice" "$log"; }
  wait_until 120 says || fail "at $scale % the program never said '$notice'"
  said_ms=$(sed -n "s/^notice \([0-9]*\) $notice.*/\1/p" "$log" | head -n 1)
  [ "$said_ms" -le 10000 ] || fail "at $scale % the program said so only $said_ms ms after its start"
  log "$scale %: the program said so $said_ms ms after its start"
  shot "scaled_$scale"

  read -r autoplay_x autoplay_y < <(sed -n 's/^autoplay at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p' "$log")
  [ -n "${autoplay_y:-}" ] || fail "the program did not say where AutoPlay is"
  pressed() { grep -q "^command 1003 " "$log"; }
  for attempt in 1 2 3; do
    xdotool mousemove "$autoplay_x" "$autoplay_y" click 1
    wait_until 30 pressed && break
    log "AutoPlay press $attempt did not arrive"
  done
  pressed || fail "AutoPlay was never pressed"
  pressed_ms=$(sed -n 's/^command 1003 \([0-9]*\).*/\1/p' "$log" | head -n 1)
  # Eight seconds of the program's own time after the press: long enough for a start, a step and
  # the next look, had it found anything to play.
  ticked_past() { awk -v t=$((pressed_ms + 8000)) '$1 == "tick" && $2 >= t { found = 1 } END { exit !found }' "$log"; }
  wait_until 120 ticked_past || fail "the program's monitor tick did not run on after the press"
  [ "$(counter clicks)" -eq 0 ] || fail "at $scale % the program clicked the game $(counter clicks) times"
  says || fail "at $scale % the notice went"
  log "$scale %: AutoPlay pressed, nothing clicked"
  stop
done

# --- Other densities: the practice window and the program's captures and clicks.
# Tile 0 of the selection screen spans page x 132 to 259; its middle row is page y 176. The page
# starts at window (8, 80).
tile_left=$((8 + 132)) tile_y=$((80 + 176))
"$tool" practice shot selection "$out/expected.png" >/dev/null
for dpi in 120 144; do
  "$NIMBO_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # Away from the screen's top-left corner, where a scaled point would still land near itself.
  start_practice "dpi_$dpi" --at 300,200
  xdotool mousemove 1200 900
  # The window may still be painting: look again until it matches.
  matches() {
    "$NIMBO_WINE" "$window_tool" capture Chrome_WidgetWin_1 "Crossword Cove - Practice" \
      "$(winpath "$out/dpi_${dpi}_snapshot.bmp")" &&
      convert "$out/dpi_${dpi}_snapshot.bmp" -crop 864x688+0+0 +repage "$out/dpi_${dpi}_shown.png" &&
      [ "$(compare -metric AE "$out/expected.png" "$out/dpi_${dpi}_shown.png" "$out/dpi_${dpi}_diff.png" 2>&1)" = "0" ]
  }
  wait_until 120 matches || fail "at $dpi dots per inch the capture differs from the game's picture (see $out)"
  log "$dpi dots per inch: the capture is the game's picture"
  clicked_on_nothing() { [ "$(counter clicks_on_nothing)" -eq 1 ]; }
  "$NIMBO_WINE" "$window_tool" click Chrome_WidgetWin_1 "Crossword Cove - Practice" $((tile_left - 3)) "$tile_y"
  wait_until 60 clicked_on_nothing || fail "at $dpi dots per inch a click 3 pixels left of a tile did not land beside it"
  [ "$(counter games_started)" -eq 0 ] || fail "at $dpi dots per inch a click beside a tile opened it"
  started_game() { [ "$(counter games_started)" -eq 1 ]; }
  "$NIMBO_WINE" "$window_tool" click Chrome_WidgetWin_1 "Crossword Cove - Practice" $((tile_left + 3)) "$tile_y"
  wait_until 60 started_game || fail "at $dpi dots per inch a click 3 pixels inside a tile did not open it"
  [ "$(counter clicks)" -eq 2 ] || fail "at $dpi dots per inch the game counted $(counter clicks) clicks, want 2"
  log "$dpi dots per inch: clicks landed where aimed"
  stop
done
"$NIMBO_WINE" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
echo "ok: $(($(date +%s) - started)) s"
