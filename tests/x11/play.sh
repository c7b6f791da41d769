#!/usr/bin/env bash
# crossword-nimbo beside nimbo-practice under openbox, with data from a loopback web server
# through the curl downloader, AutoPlay pressed by a real X click (xdotool). Passes when the
# practice game counts 3 puzzles solved with no word wrong, the game was brought in front and
# had the keyboard while it was played, the program's window kept in front of it (always on top),
# play stops while another program's window covers the game (no input into either, no key or
# button left down) and goes on once it is gone, and stops once the game window is minimised.
# Screenshots go to a contact sheet in OUT_DIR.
# Run through x11_run.sh: play.sh crossword-nimbo nimbo-practice NIMBO_TOOL OUT_DIR X11_COVER
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../wine/common.sh"
. "$(dirname "${BASH_SOURCE[0]}")/person.bash"
program=$1 practice_exe=$2 tool=$3 out=$4 cover_exe=$5
rm -rf "$out"
mkdir -p "$out/prog" "$out/shots"
out=$(cd "$out" && pwd)
counters="$out/counters.txt"
started=$(date +%s)

shot() { screen_shot 1140x740; }
sheet() { contact_sheet 480x312; }
pids=()
on_fail() {
  shot
  sheet
  sed 's/^/  program: /' "$out/program.log" | tail -20
}
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

# The practice game's data files, served as the maker's server names them.
serve_practice_data "$tool" "$out"
pids+=($!)

# The program runs from a folder of its own: its settings and data files go beside it. An old
# version marker, as an installed program has, makes it ask the server for newer data.
cp "$program" "$out/prog/"
echo 0 >"$out/prog/version.current.dat"
printf '[SPEED]\r\nPlaySpeed:=1\r\n[GENERAL]\r\nAlwaysOnTop:=1\r\n[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\n[UPDATE]\r\nServerBase:=http://127.0.0.1:%s\r\n' \
  "$port" >"$out/prog/Vorlix.ini"
"$practice_exe" "$counters" --at 250,30 &
pids+=($!)
wait_until 60 test -f "$counters" || fail "the practice game did not start"
game=$(xdotool search --sync --name "Crossword Cove - Practice" | head -n 1)

"$out/prog/$(basename "$program")" >"$out/program.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
main=$(xdotool search --sync --name "^Crossword Nimbo" | head -n 1)
# The update runs first (the buttons are disabled meanwhile); the served marker is newer.
wait_until 60 grep -q "crosswordcove_hd.mps.txt" "$out/server.log" || fail "the program fetched no data"
wait_until 60 test -f "$out/prog/questions.txt" || fail "the program wrote no questions.txt"
sleep 1
shot

xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the program's window is not always on top"

# A second start from the same folder brings the first one's window to the front and ends.
xdotool windowactivate --sync "$game"
timeout 30 "$out/prog/$(basename "$program")" || fail "a second start did not end by itself"
wait_until 10 test "$(xdotool getactivewindow)" = "$main" || fail "a second start did not bring the first to the front"
[ "$(xdotool search --name "^Crossword Nimbo" | wc -l)" = 1 ] || fail "two program windows after a second start"

# The AutoPlay button is a named child window of the program's.
press_autoplay

# The game is brought in front and has the keyboard while the program plays it.
deadline=$((started + ${NIMBO_PLAY_LIMIT_S:-600}))
last_shot=0
in_front=0
while [ "$(counter puzzles_solved)" -lt 3 ]; do
  [ "$(counter words_wrong)" -eq 0 ] || fail "a word was typed wrong"
  [ "$(date +%s)" -lt "$deadline" ] || fail "3 puzzles were not solved in time"
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$game" ] && in_front=1
  # The program's window stays above the game it plays (the stacking list is bottom to top).
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  game_at=-1 main_at=-1 i=0
  for w in $stacking; do
    [ $((w)) = "$game" ] && game_at=$i
    [ $((w)) = "$main" ] && main_at=$i
    i=$((i + 1))
  done
  [ "$main_at" -gt "$game_at" ] || fail "the program's window went behind the game ($stacking)"
  if [ $(($(date +%s) - last_shot)) -ge 10 ]; then
    shot
    last_shot=$(date +%s)
  fi
  sleep 0.5
done
shot
play_s=$(($(date +%s) - started))
log "3 puzzles solved, words right $(counter words_right), wrong $(counter words_wrong)"
[ "$in_front" = 1 ] || fail "the game never had the keyboard while it was played"
[ "$(counter letters_typed)" -gt 0 ] || fail "no letter reached the game"

# Covered mid-game, then minimised: the game hears nothing; uncovered, play goes on.
check_covered "$cover_exe" "$out" "$game"
shot
check_minimised "$cover_exe" "$game"
shot
sheet
kill -0 "$program_pid" || fail "the program ended"
echo "ok: 3 puzzles in $play_s s of real time"
