#!/usr/bin/env bash
# nimbo capture --live beside nimbo-practice in a new look (tests/fixtures/theme) under openbox:
# the shipped pictures find no screen of it; a person brings its screens up by X clicks and keys
# (xdotool plays the first puzzle to its end screen, and plays again) while capture watches; the
# pictures cut then locate every screen shown, and crossword-nimbo --refs with them, pressed
# AutoPlay, picks the next puzzle and solves it with no word wrong.
# Run through x11_run.sh: capture_live.sh crossword-nimbo nimbo-practice NIMBO_TOOL THEME OUT_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../wine/common.sh"
. "$(dirname "${BASH_SOURCE[0]}")/person.bash"
program=$1 practice_exe=$2 tool=$3 theme=$4 out=$5
rm -rf "$out"
mkdir -p "$out/prog"
out=$(cd "$out" && pwd)
counters="$out/counters.txt"
started=$(date +%s)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
on_fail() {
  tail -5 "$out/capture.out" 2>/dev/null | sed 's/^/  capture: /'
  import -window root "$out/screen.png" 2>/dev/null || true
}

# Beside crossword-nimbo's window, which opens at the screen's top-left corner.
at_x=250 at_y=30
"$practice_exe" "$counters" --at "$at_x,$at_y" --theme "$theme" &
pids+=($!)
wait_until 60 test -f "$counters" || fail "the practice game did not start"
xdotool search --sync --name "Crossword Cove - Practice" >/dev/null

"$tool" capture --live --out "$out/refs" --shots "$out/shots" >"$out/capture.out" 2>&1 &
capture_pid=$!
pids+=($capture_pid)
wait_until 30 grep -q "^capturing:" "$out/capture.out" || fail "capture --live did not start"
wait_until 30 grep -q "^kept screen-1 " "$out/capture.out" || fail "capture kept no picture of the selection screen"

# The person plays the first puzzle to its end screen.
play_first_puzzle "$tool" "$out" "$at_x" "$at_y"
solved() { [ "$(counter puzzles_solved)" = 1 ]; }
wait_until 30 solved || fail "the person did not solve the puzzle"
# The end screen, once the puzzle screen has gone (4 s) and its buttons show; then its button that
# plays again, for the selection screen with the puzzle ticked (the end screen goes in 4 s).
sleep 8
xdotool mousemove $((at_x + 344 + 295)) $((at_y + 120 + 441)) click 1
sleep 8
kill -INT "$capture_pid"
wait "$capture_pid" || fail "capture --live exited $?: $(tail -3 "$out/capture.out")"
log "$(grep -c '^kept ' "$out/capture.out") screens kept"
for want in "picture 157: cut from screen-" "picture 314: cut from screen-" "picture 311: cut from screen-" \
  "picture 988: cut from screen-" "none unsafe"; do
  grep -qF "$want" "$out/capture.out" || fail "capture said no '$want'"
done

# The shipped pictures locate none of the screens kept; the new ones locate the selection, puzzle
# and end screens.
located=""
for shot in "$out"/shots/*.png; do
  if "$tool" explain "$shot" | grep -q '^located:'; then fail "the shipped pictures locate $shot"; fi
  located+=$("$tool" explain "$shot" --refs "$out/refs" | sed -n 's/^located: \(the [a-z-]* screen\).*/\1;/p')
done
for screen in "the selection screen" "the puzzle screen" "the end-of-game screen"; do
  [[ "$located" == *"$screen;"* ]] || fail "the new pictures locate no shot of $screen ($located)"
done

# The program with the new pictures and the practice data beside it (no server answers) plays on.
cp "$program" "$out/prog/"
"$tool" practice data "$out/prog" >/dev/null
printf '[SPEED]\r\nPlaySpeed:=1\r\n[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\n[UPDATE]\r\nServerBase:=http://127.0.0.1:9\r\n' \
  >"$out/prog/Vorlix.ini"
(cd "$out/prog" && exec "./$(basename "$program")" --refs "$out/refs" >"$out/program.log" 2>&1) &
pids+=($!)
xdotool search --sync --name "^Crossword Nimbo" >/dev/null
press_autoplay
deadline=$(($(date +%s) + ${NIMBO_PLAY_LIMIT_S:-400}))
while [ "$(counter puzzles_solved)" -lt 2 ]; do
  [ "$(counter words_wrong)" -eq 0 ] || fail "a word was typed wrong"
  [ "$(date +%s)" -lt "$deadline" ] || fail "the program solved no puzzle in time"
  sleep 0.5
done
[ "$(counter words_wrong)" -eq 0 ] || fail "a word was typed wrong"
echo "ok: captured and played in $(($(date +%s) - started)) s"
