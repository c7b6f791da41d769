#!/usr/bin/env bash
# The play test under Wine: NimboPractice.exe and the play loop on the Win32 backend
# (wine_play.exe), data from a loopback web server through URLDownloadToFileA, AutoPlay started
# by a real X click. At speed 1 (the default) it passes when the practice game counts 3 puzzles
# solved with no word wrong, and when holding the primary button over the game for 3 s stops
# auto-play. At a slower speed it passes once two more words are right after the first overlay
# closed: the break screen that stalled slow speeds. Screenshots go to a contact sheet in OUT_DIR.
# Run through wine_run.sh: play.sh wine_play.exe NimboPractice.exe NIMBO_TOOL OUT_DIR [SPEED]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
play_exe=$1 practice_exe=$2 tool=$3 out=$4 speed=${5:-1}
rm -rf "$out"
mkdir -p "$out/prog" "$out/shots"
out=$(cd "$out" && pwd)
counters="$out/counters.txt"
started=$(date +%s)

shot() { screen_shot 1240x740; }
sheet() { contact_sheet 480x384; }
on_fail() { sheet; }

# The practice game's data files, served as the maker's server names them.
serve_practice_data "$tool" "$out"

# The program runs from a folder of its own: its settings and data files go beside it.
cp "$play_exe" "$out/prog/"
"$NIMBO_WINE" "$practice_exe" "$(winpath "$counters")" --at 40,30 &
wait_until 60 test -f "$counters" || true
[ -f "$counters" ] || fail "the practice game did not start"
"$NIMBO_WINE" "$out/prog/$(basename "$play_exe")" "http://127.0.0.1:$port" "$speed" >"$out/play.log" 2>&1 &
xdotool search --sync --name "Crossword Nimbo" >/dev/null
# The update runs first (the buttons are disabled meanwhile); the served marker is newer.
wait_until 60 grep -q "crosswordcove_hd.mps.txt" "$out/server.log" || true
sleep 1
shot

# The program says where it put its AutoPlay button.
wait_until 60 grep -q "^autoplay at" "$out/play.log" || true
read -r autoplay_x autoplay_y < <(sed -n 's/^autoplay at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p' "$out/play.log")
[ -n "${autoplay_y:-}" ] || fail "the program did not start"
clicked() { [ "$(counter clicks)" -gt 0 ]; }
for attempt in 1 2 3; do
  log "clicking AutoPlay (attempt $attempt)"
  xdotool mousemove "$autoplay_x" "$autoplay_y" click 1
  wait_until 30 clicked >/dev/null && break
done
[ "$(counter clicks)" -gt 0 ] || fail "auto-play did not start"
log "auto-play started"

if [ "$speed" -gt 1 ]; then
  # About a minute and a half to the first overlay at speed 7, then a word every ten seconds or so.
  deadline=$((started + ${NIMBO_PLAY_LIMIT_S:-600}))
  last_shot=0
  while [ "$(counter overlays_closed)" -lt 1 ]; do
    [ "$(counter words_wrong)" -eq 0 ] || fail "a word was typed wrong"
    [ "$(date +%s)" -lt "$deadline" ] || fail "no overlay was closed in time"
    if [ $(($(date +%s) - last_shot)) -ge 15 ]; then
      shot
      last_shot=$(date +%s)
    fi
    sleep 0.5
  done
  at_overlay=$(counter words_right)
  log "the first overlay closed after $at_overlay words"
  shot
  while [ "$(counter words_right)" -lt $((at_overlay + 2)) ]; do
    [ "$(counter words_wrong)" -eq 0 ] || fail "a word was typed wrong"
    [ "$(date +%s)" -lt "$deadline" ] || fail "no word was played after the first overlay (stalled at $at_overlay)"
    sleep 0.5
  done
  shot
  sheet
  echo "ok: speed $speed played $(counter words_right) words, past the first overlay, in $(($(date +%s) - started)) s"
  exit 0
fi

deadline=$((started + ${NIMBO_PLAY_LIMIT_S:-600}))
last_shot=0
while [ "$(counter puzzles_solved)" -lt 3 ]; do
  [ "$(counter words_wrong)" -eq 0 ] || fail "a word was typed wrong"
  [ "$(date +%s)" -lt "$deadline" ] || fail "3 puzzles were not solved in time"
  if [ $(($(date +%s) - last_shot)) -ge 10 ]; then
    shot
    last_shot=$(date +%s)
  fi
  sleep 0.5
done
shot
play_s=$(($(date +%s) - started))
log "3 puzzles solved, words right $(counter words_right), wrong $(counter words_wrong)"
[ "$(counter words_wrong)" -eq 0 ] || fail "a word was typed wrong"

# The user takes the game back: the primary button held still over the game for 3 s stops
# auto-play. The program sees the hold on its play ticks, which a busy machine delays, and a
# click of its own (a step's list goes on once begun) releases the button for Wine and moves the
# pointer, while the X server still holds it: the user then lets go and takes hold again, until
# the game has heard nothing for 5 s (at most 60 s); the check below needs 8 s more of quiet.
xdotool mousemove 500 700 mousedown 1
hold_start=$(date +%s) quiet_since=$(date +%s) holds=1
clicks=$(counter clicks) letters=$(counter letters_typed)
while [ $(($(date +%s) - quiet_since)) -lt 5 ] && [ $(($(date +%s) - hold_start)) -lt 60 ]; do
  sleep 0.5
  if [ "$(counter clicks)" != "$clicks" ]; then
    xdotool mousemove 500 700 mouseup 1 mousedown 1
    clicks=$(counter clicks) quiet_since=$(date +%s) holds=$((holds + 1))
  fi
  if [ "$(counter letters_typed)" != "$letters" ]; then
    letters=$(counter letters_typed) quiet_since=$(date +%s)
  fi
done
xdotool mouseup 1
log "held the button for $(($(date +%s) - hold_start)) s, taking hold $holds times"
sleep 3
shot
before="$(counter clicks) $(counter letters_typed)"
sleep 8
after="$(counter clicks) $(counter letters_typed)"
shot
sheet
[ "$before" = "$after" ] || fail "auto-play went on after the button was held ($before, then $after)"
log "auto-play stopped after the button was held"
echo "ok: 3 puzzles in $play_s s of real time"
