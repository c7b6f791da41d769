#!/usr/bin/env bash
# The practice game's web page in a real browser on a virtual display: the canvas shows, byte for
# byte, what `nimbo practice shot --page` draws for the same screen; an X click and an X key change
# the game as in the other hosts; the browser's zoom and Ctrl+0 reach its counters.
#
# Usage: page.sh chromium|firefox NIMBO WEB_DIR
# The pictures of the browser's screen are left in NIMBO's folder, browser-shots/.
set -uo pipefail
browser=$1
NIMBO=$2
web=$3
here=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
shots=$(dirname "$NIMBO")/browser-shots
mkdir -p "$shots"
rm -f "$shots/$browser-"*.png
source "$here/common.bash"
trap 'browser_cleanup; rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $browser: $*"
  failures=$((failures + 1))
}
started=$SECONDS

[ -f "$web/practice.wasm" ] || { echo "no page in $web: build the practice_web target"; exit 1; }
start_display || exit 1
start_serve "$NIMBO" "$web" || exit 1
start_browser "$browser" "${PAGE_URL}?screen=selection" || exit 1
wait_for_counters '^opened=selection$' || exit 1
echo "$browser: window $BROWSER_WINDOW '$(xdotool getwindowname "$BROWSER_WINDOW")' after $((SECONDS - started)) s"

expected() { # SCREEN: the page area as shot draws it, made once
  [ -f "$WORK/$1.png" ] || "$NIMBO" practice shot "$1" "$WORK/$1.png" --page || exit 1
  echo "$WORK/$1.png"
}

# Where the canvas lies on the screen: the shot of the open screen found whole in a capture.
origin=""
for _ in $(seq 100); do
  xdotool mousemove 0 0
  import -window root "$WORK/root.png"
  at=$("$NIMBO" find "$WORK/root.png" "$(expected selection)")
  if [ "$at" != "not found" ]; then
    read -r cx cy <<<"$at"
    origin="$((cx - 424)) $((cy - 300))"  # find names the centre of the 848 x 600 picture
    break
  fi
  sleep 0.2
done
[ -n "$origin" ] || { cp "$WORK/root.png" "$shots/$browser-not-found.png"; echo "FAIL: $browser: the selection screen is nowhere on the screen (see $shots/$browser-not-found.png)"; exit 1; }
read -r ox oy <<<"$origin"
echo "$browser: canvas at ($ox, $oy)"
cp "$WORK/root.png" "$shots/$browser-selection.png"

# The pointer beside the canvas, still over the page, so that no button is lit.
pointer_aside() { xdotool mousemove $((ox + 848 + 40)) $((oy + 300)); }

# canvas_is PICTURE NAME [differs]: whether the canvas shows the picture (or, with differs, a
# picture other than it) within 10 s; the last capture is kept as NAME.png when it does not.
canvas_is() {
  local want=$1 name=$2 mode=${3:-equals} diff
  for _ in $(seq 50); do
    import -window root "$WORK/root.png"
    convert "$WORK/root.png" -crop "848x600+$ox+$oy" +repage "$WORK/canvas.png"
    diff=$(compare -metric AE "$WORK/canvas.png" "$want" null: 2>&1)
    if [ "$mode" = equals ]; then [ "$diff" = 0 ] && return 0; else [ "$diff" != 0 ] && return 0; fi
    sleep 0.2
  done
  cp "$WORK/root.png" "$shots/$browser-$name.png"
  echo "$browser: $name: $diff pixels differ from $(basename "$want")"
  return 1
}

open_screen() {
  xdotool key --clearmodifiers ctrl+l
  sleep 0.3
  xdotool type --delay 5 "${PAGE_URL}?screen=$1"
  xdotool key Return
  wait_for_counters "^opened=$1\$"
}

counter() { page_counters | sed -n "s/^$1=//p"; }

# --- the same pictures
for screen in selection puzzle-playing puzzle-wrong end-left overlay-continue; do
  [ "$screen" = selection ] || open_screen "$screen" || { fail "$screen did not open"; continue; }
  pointer_aside
  canvas_is "$(expected "$screen")" "$screen" || fail "the canvas is not the shot of $screen (see $shots/$browser-$screen.png)"
done

# --- a click on the first puzzle's tile opens it, as on the drawn browser
open_screen selection || fail "selection did not open again"
xdotool mousemove $((ox + 195)) $((oy + 175)) click 1  # the centre of the first tile
wait_for_counters '^games_started=1$' || fail "the click opened no puzzle"
[ "$(counter clicks)" = 1 ] || fail "clicks $(counter clicks), expected 1"
pointer_aside
canvas_is "$(expected puzzle)" clicked || fail "the opened puzzle is not the shot of puzzle"

# --- keys reach the game: a letter into the selected word, then Backspace takes it out
open_screen puzzle-playing || fail "puzzle-playing did not open again"
typed=$(counter letters_typed)
xdotool key x
wait_for_counters "^letters_typed=$((typed + 1))\$" || fail "the key x was not typed into the game"
canvas_is "$(expected puzzle-playing)" typed differs || fail "a typed letter left the canvas as it was"
xdotool key BackSpace
canvas_is "$(expected puzzle-playing)" backspace || fail "Backspace did not take the letter out"

# --- the browser's zoom, and Ctrl+0 bringing it back, as the program does
zoom_to_125 || fail "Ctrl+plus twice did not zoom the page to 125 %"
pointer_aside
canvas_is "$(expected puzzle-playing)" zoomed differs || fail "the zoomed page looks as at 100 %"
import -window root "$shots/$browser-zoomed.png"
xdotool key ctrl+0
wait_for_counters '^zoom_resets=1$' || fail "Ctrl+0 was not seen as a zoom reset"
[ "$(counter zoom_percent)" = 100 ] || fail "after Ctrl+0 the zoom is $(counter zoom_percent) %"
pointer_aside
canvas_is "$(expected puzzle-playing)" unzoomed || fail "after Ctrl+0 the canvas is not the shot"

# --- the page area's size reaches the counters, and follows the window
viewport=$(counter viewport)
echo "$browser: page area $viewport"
read -r vw vh <<<"${viewport/x/ }"
{ [ "${vw:-0}" -ge 848 ] && [ "${vh:-0}" -ge 600 ]; } || fail "the page area is $viewport, smaller than the canvas it shows whole"
xdotool windowsize "$BROWSER_WINDOW" 700 500
wait_for_counters '^viewport=([1-7][0-9]{2}|[0-9]{1,2})x([1-4][0-9]{2}|[0-9]{1,2})$' ||
  fail "a 700 x 500 window left the page area at $(counter viewport)"

echo "$browser: $((SECONDS - started)) s"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all browser checks passed"
