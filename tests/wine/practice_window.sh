#!/usr/bin/env bash
# NimboPractice.exe under Wine, driven by real X input through xdotool: it shows the same
# picture as the simulated browser, counts clicks and keys (Ctrl+0 included) in its counter
# file, and fits its page area when the window is resized.
# Run through wine_run.sh: practice_window.sh NimboPractice.exe NIMBO_TOOL OUT_DIR window_tool.exe
set -euo pipefail
exe=$1 tool=$2 out=$3 window_tool=$4
mkdir -p "$out"
out=$(cd "$out" && pwd)
counters="$out/counters.txt"
rm -f "$counters"

fail() {
  echo "FAIL: $*" >&2
  [ -f "$counters" ] && sed 's/^/  /' "$counters" >&2
  exit 1
}

# Waits up to a minute of wall time (a busy machine) for counter `name` to read `want`.
expect() {
  local name=$1 want=$2 got="" deadline=$(($(date +%s) + 60))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    got=""
    [ -f "$counters" ] && got=$(tr -d '\r' <"$counters" | sed -n "s/^$name=//p")
    [ "$got" = "$want" ] && return 0
    sleep 0.05
  done
  fail "$name is '$got', want $want ($3)"
}

# Wine's drive Z: is the root of the Unix file system.
"$NIMBO_WINE" "$exe" "Z:${counters//\//\\}" --at 40,30 &
expect clicks 0 "the counter file is written at start"
win=$(xdotool search --sync --name "Crossword Cove - Practice" | head -n 1)
[ -n "$win" ] || fail "no practice window on the display"

# The window shows, pixel for pixel, what the simulated browser shows.
"$tool" practice shot selection "$out/expected.png" >/dev/null
# The window may still be painting: look again until it matches or a minute went by.
shows_expected() {
  import -window root -crop 864x688+40+30 +repage "$out/shown.png"
  diff=$(compare -metric AE "$out/expected.png" "$out/shown.png" "$out/difference.png" 2>&1 || true)
  [ "$diff" = "0" ]
}
for _ in $(seq 120); do shows_expected && break; sleep 0.5; done
[ "$diff" = "0" ] || fail "the window differs from the simulated browser in $diff pixels (see $out)"

# The address bar is chrome, not page: the game hears nothing of the first click. Page (5, 5)
# lies outside every tile of the selection screen.
xdotool mousemove 300 90 click 1
xdotool mousemove 53 115 click 1
expect clicks_on_nothing 1 "a click on the page outside the tiles"
expect clicks 1 "a click on the chrome, then one on the page"
xdotool key --window "$win" ctrl+0
expect zoom_resets 1 "Ctrl+0"
# Tile 0 starts a game.
xdotool mousemove $((48 + 120 + 12 + 60)) $((110 + 110 + 16 + 50)) click 1
expect games_started 1 "a click on the first tile"

# A wider window (resized as the program resizes it) gives a wider page area, whose new part
# takes clicks.
"$NIMBO_WINE" "$window_tool" resize Chrome_WidgetWin_1 "Crossword Cove - Practice" 1100 688
for _ in $(seq 120); do
  xdotool getwindowgeometry "$win" | grep -q "Geometry: 1100x" && break
  sleep 0.5
done
xdotool getwindowgeometry "$win" | grep -q "Geometry: 1100x" || fail "the window was not resized to 1100 wide"
xdotool mousemove $((40 + 1000)) 300 click 1
expect clicks 3 "a click in the page area's new part after a resize"
echo "ok"
