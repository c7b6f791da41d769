#!/usr/bin/env bash
# crossword-nimbo beside the practice page in a real browser, as a user runs them: the page left
# at 125 % is brought back to 100 % by the program's one Ctrl+0 after its browser has been in front
# for 3 s; a browser window left too small for the page is sized by the program until the page area
# is 848 x 600; and AutoPlay, pressed by a real X click, solves three puzzles with no word wrong.
# Mid-game the browser is covered by another program's window kept on top, and later minimised:
# the page hears nothing, nothing goes into the covering window, no key or button is left down,
# and play goes on once the cover is gone.
#
# Usage: program.sh chromium|firefox NIMBO PROGRAM WEB_DIR X11_COVER
set -uo pipefail
browser=$1
NIMBO=$2
PROGRAM=$3
web=$4
cover_exe=$5
here=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
source "$here/common.bash"
source "$here/../wine/common.sh"
source "$here/../x11/person.bash"
trap 'browser_cleanup; rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $browser: $*"
  failures=$((failures + 1))
}
started=$(date +%s)

start_display || exit 1
start_serve "$NIMBO" "$web" || exit 1

# --- the zoom: the page at 125 %, then the program started; one Ctrl+0, never a second
start_browser "$browser" "${PAGE_URL}?screen=puzzle" || exit 1
wait_for_counters '^opened=puzzle$' || exit 1
zoom_to_125 || fail "the page could not be zoomed to 125 %"
# Each run of the program from a folder of its own: a second program started from the same folder
# ends at once (its lock), and the other browser's test may run beside this one.
mkdir -p "$WORK/zoom"
cp "$PROGRAM" "$WORK/zoom/"
start_program "$WORK/zoom/$(basename "$PROGRAM")" || exit 1
xdotool windowactivate --sync "$BROWSER_WINDOW"
wait_for_counters '^zoom_resets=1$' || fail "the program did not bring the zoom back"
[ "$(page_counters | sed -n 's/^zoom_percent=//p')" = 100 ] || fail "the zoom is not 100 % after Ctrl+0"
sleep 6
[ "$(page_counters | sed -n 's/^zoom_resets=//p')" = 1 ] || fail "the program reset the zoom more than once"
browser_cleanup

# --- AutoPlay: the program with the practice data beside it, pressed by a real X click, plays the
# page until three puzzles are solved, no word wrong
counter() {
  local v
  v=$(page_counters | sed -n "s/^$1=//p")
  echo "${v:-0}"
}
start_display || exit 1
start_serve "$NIMBO" "$web" || exit 1
start_browser "$browser" "$PAGE_URL" || exit 1
# The browser window left too small for the page, as a user may leave it: a page area of 780 x 520
# cuts off the game's right and bottom edges, the home icon and the puzzle's frame button with them.
wait_for_counters '^viewport=' || exit 1
read -r vw vh <<<"$(counter viewport | tr x ' ')"
eval "$(xdotool getwindowgeometry --shell "$BROWSER_WINDOW")"
xdotool windowsize --sync "$BROWSER_WINDOW" $((WIDTH - vw + 780)) $((HEIGHT - vh + 520))
wait_for_counters '^viewport=780x520$' || fail "the page area is $(counter viewport), not 780 x 520 to start with"
folder=$WORK/program
mkdir -p "$folder"
cp "$PROGRAM" "$folder/"
"$NIMBO" practice data "$folder" >/dev/null
printf '[SPEED]\r\nPlaySpeed:=1\r\n' >"$folder/Vorlix.ini"
start_program "$folder/$(basename "$PROGRAM")" || exit 1
# Put beside the browser, as a user places it: opened over the browser's top-left corner, the
# program's window would hide the frame picture it finds the game by.
xdotool windowmove --sync "$PROGRAM_WINDOW" 1000 0
# The program sizes the browser window from the game it finds on the page until the page area is
# 848 x 600, keeping the window's place.
eval "$(xdotool getwindowgeometry --shell "$BROWSER_WINDOW")"
small_x=$X small_y=$Y
sizing_started=$SECONDS
for _ in $(seq 120); do
  [ "$(counter viewport)" = 848x600 ] && break
  sleep 0.5
done
[ "$(counter viewport)" = 848x600 ] || fail "the program did not size the page area to 848 x 600: it is $(counter viewport)"
echo "$browser: page area 780x520 to 848x600 in $((SECONDS - sizing_started)) s"
eval "$(xdotool getwindowgeometry --shell "$BROWSER_WINDOW")"
[ "$X,$Y" = "$small_x,$small_y" ] || fail "the browser window moved from $small_x,$small_y to $X,$Y"
shots=$(dirname "$NIMBO")/browser-shots
mkdir -p "$shots"
import -window root "$shots/$browser-fitted.png" 2>/dev/null || true
press_autoplay
rm -f "$shots/$browser-playing.png"
deadline=$((SECONDS + 400))
while [ "$(counter puzzles_solved)" -lt 3 ] && [ "$(counter words_wrong)" -eq 0 ] && [ $SECONDS -lt $deadline ]; do
  # One picture mid-game, the program beside the browser.
  [ -f "$shots/$browser-playing.png" ] || [ "$(counter words_right)" -lt 4 ] ||
    import -window root "$shots/$browser-playing.png" 2>/dev/null || true
  [ -n "${NIMBO_BROWSER_TRACE:-}" ] && echo "[$SECONDS s] $(page_counters | tr '\n' ' ')"
  # Once, mid-game: covered, and play goes on once the cover is gone.
  if [ -z "${covered:-}" ] && [ "$(counter words_right)" -ge 4 ]; then
    covered=1
    check_covered "$cover_exe" "$WORK" "$BROWSER_WINDOW"
  fi
  sleep 2
done
[ "$(counter puzzles_solved)" -ge 3 ] || fail "three puzzles were not solved: $(page_counters | tr '\n' ' ')"
[ "$(counter words_wrong)" -eq 0 ] || fail "a word was typed wrong"
[ -n "${covered:-}" ] || fail "the game was never covered"
# Minimised while the program still plays the next puzzle: the page hears nothing. The picture
# shows what the program's status line then says.
playing=$(heard)
moved_on() { [ "$(heard)" != "$playing" ]; }
wait_until 30 moved_on >/dev/null || fail "the program no longer played after three puzzles"
check_minimised "$cover_exe" "$BROWSER_WINDOW"
import -window root "$shots/$browser-minimised.png" 2>/dev/null || true

echo "$browser: $(($(date +%s) - started)) s"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks of the program beside $browser passed"
