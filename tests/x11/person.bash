# shellcheck shell=bash
# A person at the practice game's X11 window, played with xdotool, and the checks of a game covered
# or minimised mid-play; sourced after tests/wine/common.sh, with `counters` set to the game's
# counter file (the browser test defines `counter` anew to read the page's counters).

# Plays the first puzzle to its end as `nimbo practice person 0` says, the window's top-left
# corner at (AT_X, AT_Y). A person reads the clue before typing: a moment passes between a click
# and the first key. After the eighth word the game takes a break (its first overlay, the low
# CONTINUE dialog): the person presses CONTINUE.
#   play_first_puzzle NIMBO_TOOL OUT_DIR AT_X AT_Y
play_first_puzzle() {
  local tool=$1 dir=$2 at_x=$3 at_y=$4 action a b
  "$tool" practice person 0 "$dir/person.txt" >/dev/null
  overlay_closed() { [ "$(counter overlays_closed)" = 1 ]; }
  while read -r action a b; do
    case "$action" in
      click)
        if [ "$(counter words_right)" = 8 ] && ! overlay_closed; then
          sleep 0.5
          xdotool mousemove $((at_x + 8 + 425)) $((at_y + 80 + 419)) click 1
          wait_until 20 overlay_closed || fail "the break's CONTINUE did not close it"
          sleep 4.5 # the overlay takes its time to go
        fi
        xdotool mousemove $((at_x + a)) $((at_y + b)) click 1
        sleep 0.4
        ;;
      type) xdotool type --delay 40 "$a" ;;
      wait) sleep "$(awk -v ms="$a" 'BEGIN { print ms / 1000 }')" ;;
    esac
  done < <(grep -v '^#' "$dir/person.txt")
  right() { [ "$(counter words_right)" = 11 ]; }
  wait_until 30 right || fail "the person's play went wrong"
  log "played: words right $(counter words_right), wrong $(counter words_wrong)"
}

# Presses crossword-nimbo's AutoPlay button with a real X click, until the game hears a click; again
# only when it heard nothing for 30 s, as a second press would be STOP.
press_autoplay() {
  local autoplay x y width height before attempt
  autoplay=$(xdotool search --sync --name "^AutoPlay$" | head -n 1)
  [ -n "$autoplay" ] || fail "no AutoPlay button"
  # xwininfo, as xdotool reports a child window's position off by its parent's.
  x=$(xwininfo -id "$autoplay" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$autoplay" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(xwininfo -id "$autoplay" | sed -n 's/.*Width: *//p')
  height=$(xwininfo -id "$autoplay" | sed -n 's/.*Height: *//p')
  before=$(counter clicks)
  clicked() { [ "$(counter clicks)" -gt "$before" ]; }
  for attempt in 1 2 3; do
    log "clicking AutoPlay at $((x + width / 2)),$((y + height / 2)) (attempt $attempt)"
    xdotool mousemove $((x + width / 2)) $((y + height / 2)) click 1
    wait_until 30 clicked >/dev/null && break
  done
  clicked || fail "auto-play did not start"
  log "auto-play started"
}

# The game's clicks and letters so far: what stands still while the game can hear nothing.
heard() { echo "$(counter clicks) $(counter letters_typed)"; }

# Nothing reaches the game for a while: after 3 s for a key or click under way to land, its clicks
# and letters stand still for 8 s; then no key or button is left held down (COVER_EXE --held
# tells). Sets HEARD to the counts it ended with.
#   hears_nothing COVER_EXE WHY
hears_nothing() {
  local cover_exe=$1 why=$2 before held
  sleep 3
  before=$(heard)
  sleep 8
  HEARD=$(heard)
  [ "$before" = "$HEARD" ] || fail "the game got input while $why ($before, then $HEARD)"
  held=$("$cover_exe" --held)
  [ -z "${held// /}" ] || fail "held down while the game was $why: $held"
}

# Another program's window, kept on top (so bringing the game to the front cannot uncover it), put
# over WINDOW mid-game: the program no longer finds the game, as the Windows program does not, and
# sends nothing, neither to the game nor into the covering window (its log DIR/cover.log); once it
# is gone, play goes on.
#   check_covered COVER_EXE DIR WINDOW
check_covered() {
  local cover_exe=$1 dir=$2 window=$3 info cover_pid x y width height
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/.*Width: *//p' <<<"$info")
  height=$(sed -n 's/.*Height: *//p' <<<"$info")
  rm -f "$dir/cover.log"
  "$cover_exe" --at "$x,$y,$width,$height" "$dir/cover.log" &
  cover_pid=$!
  cover_shown() { [ -n "$(xdotool search --onlyvisible --name '^Covering window$')" ]; }
  wait_until 30 cover_shown >/dev/null || fail "the covering window did not show"
  hears_nothing "$cover_exe" covered
  [ ! -s "$dir/cover.log" ] || fail "input went into the covering window: $(head -c 300 "$dir/cover.log")"
  kill "$cover_pid"
  wait "$cover_pid" 2>/dev/null || true
  log "play stopped while the game was covered"
  goes_on() { [ "$(heard)" != "$HEARD" ]; }
  wait_until 60 goes_on >/dev/null || fail "play did not go on once the game was uncovered"
  log "play went on once the game was uncovered"
}

# WINDOW minimised mid-game: the game hears nothing and no key or button is left held down.
#   check_minimised COVER_EXE WINDOW
check_minimised() {
  xdotool windowminimize "$2"
  hears_nothing "$1" minimised
  log "play stopped while the game was minimised"
}
