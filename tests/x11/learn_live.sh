#!/usr/bin/env bash
# nimbo learn --live beside nimbo-practice under openbox: a puzzle left out of the data is played
# once by a person (xdotool: click a cell, then type the word, through the X server as a keyboard
# would), while learn records; it ends by itself after the puzzle. The records learned are those
# the practice data holds for the puzzle, and with them AutoPlay solves it with no word wrong and
# nothing revealed.
# Run through x11_run.sh: learn_live.sh nimbo-practice NIMBO_TOOL OUT_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../wine/common.sh"
. "$(dirname "${BASH_SOURCE[0]}")/person.bash"
practice_exe=$1 tool=$2 out=$3
rm -rf "$out"
mkdir -p "$out/data"
out=$(cd "$out" && pwd)
counters="$out/counters.txt"
started=$(date +%s)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
on_fail() { sed 's/^/  learn: /' "$out/learn.out" | tail -5; }

# The practice data without the first puzzle.
"$tool" practice data "$out/full" >/dev/null
awk 'BEGIN { RS = "\r\n" } NF { if (n % 2 == 0) q = $0; else if (index(q, "Harbour:") != 1) printf "%s\r\n%s\r\n", q, $0; n++ }' \
  <"$out/full/questions.txt" >"$out/data/questions.txt"
grep -av '^Harbour:' "$out/full/mps.txt" >"$out/data/mps.txt"

at_x=40 at_y=30
"$practice_exe" "$counters" --at "$at_x,$at_y" &
pids+=($!)
wait_until 60 test -f "$counters" || fail "the practice game did not start"
xdotool search --sync --name "Crossword Cove - Practice" >/dev/null

"$tool" learn --live --data "$out/data" --name Harbour >"$out/learn.out" 2>&1 &
learn_pid=$!
pids+=($learn_pid)
wait_until 30 grep -q "^learning:" "$out/learn.out" || fail "learn --live did not start"

# The person: the selection screen's first tile, then each word's cell and the word.
play_first_puzzle "$tool" "$out" "$at_x" "$at_y"

# learn ends by itself once the puzzle screen has gone.
wait_until 60 bash -c "! kill -0 $learn_pid" || fail "learn --live did not end after the puzzle"
wait "$learn_pid" || fail "learn --live exited $?: $(cat "$out/learn.out")"
grep -qF "puzzle Harbour, picture key 0x" "$out/learn.out" || fail "learn said: $(cat "$out/learn.out")"
grep -qF "11 clues answered, 11 records added to questions.txt, its picture key to mps.txt" "$out/learn.out" ||
  fail "learn said: $(cat "$out/learn.out")"
grep -a '^Harbour:[0-9]' "$out/full/questions.txt" | while IFS= read -r line; do
  grep -qaF -- "$line" "$out/data/questions.txt" || echo "missing: $line"
done >"$out/missing"
[ -s "$out/missing" ] && fail "learned records differ from the practice data: $(head -2 "$out/missing")"

# The program with the learned data solves the puzzle by itself.
"$tool" play --data "$out/data" --puzzles 1 --out "$out/play" >"$out/play.out" 2>/dev/null ||
  fail "play after learn --live exited $?"
for want in "words wrong: 0" "unanswered clues: 0" "words right: 11"; do
  grep -qF "$want" "$out/play.out" || fail "play after learn --live: no '$want' in $(cat "$out/play.out")"
done
# Ended by a signal while no puzzle showed (the game is past it): nothing learned, so it is refused
# and the files stay as they were.
cp "$out/data/questions.txt" "$out/questions.before"
"$tool" learn --live --data "$out/data" --name Beach >"$out/idle.out" 2>&1 &
idle_pid=$!
pids+=($idle_pid)
wait_until 30 grep -q "^learning:" "$out/idle.out" || fail "the second learn --live did not start"
sleep 1
kill -INT "$idle_pid"
rc=0
wait "$idle_pid" || rc=$?
[ "$rc" = 2 ] || fail "learn --live ended by a signal with nothing learned exited $rc: $(cat "$out/idle.out")"
grep -qF "no picture key" "$out/idle.out" || fail "learn --live with nothing learned said: $(cat "$out/idle.out")"
cmp -s "$out/questions.before" "$out/data/questions.txt" || fail "a refused learn --live changed questions.txt"
echo "ok: learned in $(($(date +%s) - started)) s"
