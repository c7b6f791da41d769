#!/usr/bin/env bash
# crossword-nimbo beside the practice page in a real browser, as a user runs them: the page left
# at 125 % is brought back to 100 % by the program's one Ctrl+0 after its browser has been in front
# for 3 s, and a browser window too small for the game is sized until its page area is 848 x 600.
# (Registered only in a build that has crossword-nimbo; the play itself is in wine.play's image.)
#
# Usage: program.sh chromium|firefox NIMBO PROGRAM WEB_DIR
set -uo pipefail
browser=$1
NIMBO=$2
PROGRAM=$3
web=$4
here=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
source "$here/common.bash"
trap 'browser_cleanup; rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $browser: $*"
  failures=$((failures + 1))
}
started=$SECONDS

start_display || exit 1
start_serve "$NIMBO" "$web" || exit 1

# --- the zoom: the page at 125 %, then the program started; one Ctrl+0, never a second
start_browser "$browser" "${PAGE_URL}?screen=puzzle" || exit 1
wait_for_counters '^opened=puzzle$' || exit 1
zoom_to_125 || fail "the page could not be zoomed to 125 %"
start_program "$PROGRAM" || exit 1
xdotool windowactivate --sync "$BROWSER_WINDOW"
wait_for_counters '^zoom_resets=1$' || fail "the program did not bring the zoom back"
[ "$(page_counters | sed -n 's/^zoom_percent=//p')" = 100 ] || fail "the zoom is not 100 % after Ctrl+0"
sleep 6
[ "$(page_counters | sed -n 's/^zoom_resets=//p')" = 1 ] || fail "the program reset the zoom more than once"
browser_cleanup

# --- the window too small for the page: the program sizes it until the page area is 848 x 600
start_display || exit 1
start_serve "$NIMBO" "$web" || exit 1
start_browser "$browser" "${PAGE_URL}?screen=puzzle" || exit 1
wait_for_counters '^opened=puzzle$' || exit 1
xdotool windowsize --sync "$BROWSER_WINDOW" 900 640
wait_for_counters '^viewport=([0-7][0-9]{2}|8[0-3][0-9]|84[0-7])x' || fail "the window was not made too small"
start_program "$PROGRAM" || exit 1
xdotool windowactivate --sync "$BROWSER_WINDOW"
wait_for_counters '^viewport=848x600$' || fail "the page area was not sized to 848 x 600"

echo "$browser: $((SECONDS - started)) s"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks of the program beside $browser passed"
