# shellcheck shell=bash
# A person at the practice game's X11 window, played with xdotool; sourced after
# tests/wine/common.sh, with `counters` set to the game's counter file.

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
