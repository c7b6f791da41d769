#!/usr/bin/env bash
# nimbo-practice on a virtual display with openbox, driven by real X input through xdotool: it
# shows the same picture as the simulated browser, counts clicks and keys (Ctrl+0 included) in
# its counter file, and fits its page area when the window is resized.
# Run through x11_run.sh: practice_window.sh nimbo-practice NIMBO_TOOL OUT_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../wine/common.sh"
exe=$1 tool=$2 out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
counters="$out/counters.txt"
rm -f "$counters"
started=$(date +%s)

# Waits up to a minute of wall time (a busy machine) for counter `name` to read `want`.
expect() {
  is() { [ "$(counter "$1")" = "$2" ]; }
  wait_until 60 is "$1" "$2" || fail "$1 is $(counter "$1"), want $2 ($3)"
}

"$exe" "$counters" --at 40,30 &
practice=$!
trap 'kill $practice 2>/dev/null || true' EXIT
wait_until 60 test -f "$counters" || fail "the counter file is not written at start"
expect clicks 0 "the counter file at start"
win=$(xdotool search --sync --name "Crossword Cove - Practice" | head -n 1)
[ -n "$win" ] || fail "no practice window on the display"
xprop -id "$win" WM_CLASS | grep -q '"NimboPractice"' || fail "the window's class is $(xprop -id "$win" WM_CLASS)"

# The window shows, pixel for pixel, what the simulated browser shows, where it was asked to.
"$tool" practice shot selection "$out/expected.png" >/dev/null
shows_expected() {
  import -window root -crop 864x688+40+30 +repage "$out/shown.png"
  diff=$(compare -metric AE "$out/expected.png" "$out/shown.png" "$out/difference.png" 2>&1 || true)
  [ "$diff" = "0" ]
}
for _ in $(seq 120); do shows_expected && break; sleep 0.5; done
[ "$diff" = "0" ] || { xwininfo -id "$win" | grep -E "Map State|Absolute" >&2; kill -0 $practice && echo alive >&2; xprop -root _NET_CLIENT_LIST_STACKING _NET_SUPPORTING_WM_CHECK >&2; }
[ "$diff" = "0" ] || fail "the window differs from the simulated browser in $diff pixels (see $out); $(xdotool getwindowgeometry "$win" | tr "\n" " ")"

# The address bar is chrome, not page: the game hears nothing of the first click. Page (5, 5)
# lies outside every tile of the selection screen.
xdotool mousemove 300 90 click 1
xdotool mousemove 53 115 click 1
expect clicks_on_nothing 1 "a click on the page outside the tiles"
expect clicks 1 "a click on the chrome, then one on the page"
xdotool windowactivate --sync "$win" key ctrl+0
expect zoom_resets 1 "Ctrl+0"
# Tile 0 starts a game.
xdotool mousemove $((48 + 120 + 12 + 60)) $((110 + 110 + 16 + 50)) click 1
expect games_started 1 "a click on the first tile"

# A wider window gives a wider page area, whose new part takes clicks.
xdotool windowsize "$win" 1100 688
for _ in $(seq 120); do
  xdotool getwindowgeometry "$win" | grep -q "Geometry: 1100x" && break
  sleep 0.5
done
xdotool getwindowgeometry "$win" | grep -q "Geometry: 1100x" || fail "the window was not resized to 1100 wide"
sleep 0.5
xdotool mousemove $((40 + 1000)) 300 click 1
expect clicks 3 "a click in the page area's new part after a resize"

# Closed by the manager, it ends.
xdotool windowclose "$win" 2>/dev/null || xdotool windowkill "$win"
for _ in $(seq 100); do kill -0 $practice 2>/dev/null || break; sleep 0.1; done
kill -0 $practice 2>/dev/null && fail "the program did not end when its window was closed"
echo "ok"
