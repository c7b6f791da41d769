#!/usr/bin/env bash
# nimbo learn: a puzzle whose records are missing from the data is played once by a scripted
# person; the records learned are those the practice data holds for it (left-out clues too), and
# with them AutoPlay solves it with no word wrong and nothing revealed. Records that would break
# the files are refused and nothing is written.
# Usage: bash tests/cli/learn.sh path/to/nimbo
set -u
NIMBO=${1:?usage: learn.sh path/to/nimbo}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
failures=0
# shellcheck source=checks.bash
source "$(dirname "$0")/checks.bash"

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
has() {
  grep -qF -- "$2" "$1" || fail "$1 lacks '$2': $(head -c 400 "$1")"
}
# Pairs of non-empty CR LF lines, the pairs whose question starts with $1 left out.
without() {
  awk -v key="$1" 'BEGIN { RS = "\r\n" } NF { if (n % 2 == 0) q = $0; else if (index(q, key) != 1) printf "%s\r\n%s\r\n", q, $0; n++ }'
}

"$NIMBO" practice data "$DIR/full" >/dev/null || fail "practice data failed"
mkdir -p "$DIR/data"
without "Harbour:" <"$DIR/full/questions.txt" >"$DIR/data/questions.txt"
grep -av '^Harbour:' "$DIR/full/mps.txt" >"$DIR/data/mps.txt"

# Without its records the program reveals every word of the first puzzle.
"$NIMBO" play --data "$DIR/data" --puzzles 1 --out "$DIR/p" >"$DIR/before" 2>/dev/null
has "$DIR/before" "unanswered clues: 11"
has "$DIR/before" "words right: 0"

"$NIMBO" practice person 0 "$DIR/person.txt" >/dev/null || fail "practice person failed"
"$NIMBO" learn "$DIR/person.txt" --data "$DIR/data" --name Harbour >"$DIR/learn" 2>&1 || fail "learn exited $?: $(cat "$DIR/learn")"
has "$DIR/learn" "11 clues answered, 11 records added to questions.txt, its picture key to mps.txt"
# Every clue record the practice data holds for the puzzle was learned as the scan reads it.
grep -a '^Harbour:[0-9]' "$DIR/full/questions.txt" | while IFS= read -r line; do
  grep -qaF -- "$line" "$DIR/data/questions.txt" || echo "missing: $line"
done >"$DIR/missing"
[ -s "$DIR/missing" ] && fail "learned records differ from the practice data: $(head -2 "$DIR/missing")"
grep -qa '^Harbour:0x[0-9a-f]\{8\}'$'\r''$' "$DIR/data/mps.txt" || fail "mps.txt has no Harbour:PICTURE_KEY line"
# The records kept their partners: the program reads the file as pairs.
"$NIMBO" questions "$DIR/data/questions.txt" >"$DIR/records" 2>&1 || fail "questions could not read the learned file"

"$NIMBO" play --data "$DIR/data" --puzzles 1 --out "$DIR/p2" >"$DIR/after" 2>/dev/null || fail "play after learn exited $?"
has "$DIR/after" "words wrong: 0"
has "$DIR/after" "unanswered clues: 0"
has "$DIR/after" "words right: 11"

# Learning the same again adds nothing.
cp "$DIR/data/questions.txt" "$DIR/q.before"
"$NIMBO" learn "$DIR/person.txt" --data "$DIR/data" --name Harbour >"$DIR/again" 2>&1
has "$DIR/again" "0 records added to questions.txt"
cmp -s "$DIR/q.before" "$DIR/data/questions.txt" || fail "learning again changed questions.txt"

# Refusals leave the files as they were.
printf 'click 10 10\njump 3\n' >"$DIR/bad.txt"
says "script line" 2 "" "line 2: unknown action 'jump'" -- learn "$DIR/bad.txt" --data "$DIR/data" --name X
printf 'type AB1\n' >"$DIR/bad2.txt"
says "script letters" 2 "" "line 1: type takes letters" -- learn "$DIR/bad2.txt" --data "$DIR/data" --name X
says "key with a colon" 2 "" "would break the files" -- learn "$DIR/person.txt" --data "$DIR/data" --name "Har:bour"
# A live session refuses a bad name before the person plays, and takes no script or theme.
says "live key with a colon" 2 "" "would break the files" -- learn --live --data "$DIR/data" --name "Harbour,Be:ach"
says "live with a script" 2 "" "--live takes no SCRIPT" -- learn "$DIR/person.txt" --live --data "$DIR/data" --name Harbour
says "script with two names" 2 "" "one --name" -- learn "$DIR/person.txt" --data "$DIR/data" --name Harbour,Beach
mkdir -p "$DIR/odd"
printf 'K:S\r\nB\r\nK:T\r\n' >"$DIR/odd/questions.txt"
says "dangling question" 2 "" "ends with a question that has no answer" -- learn "$DIR/person.txt" --data "$DIR/odd" --name Harbour
[ "$(cat "$DIR/odd/questions.txt")" = "$(printf 'K:S\r\nB\r\nK:T\r\n')" ] || fail "a refused learn changed questions.txt"
[ -e "$DIR/odd/mps.txt" ] && fail "a refused learn wrote mps.txt"
printf 'K:S\r\nB' >"$DIR/odd/questions.txt"
says "one-character last line" 2 "" "one-character line without a line end" -- learn "$DIR/person.txt" --data "$DIR/odd" --name Harbour
# In a bold clue font the clues' lines look alike: records the solver would confuse are refused.
printf 'clue_font = bold\n' >"$DIR/bold.txt"
cp "$DIR/data/questions.txt" "$DIR/q.before"
says "alike in bold" 2 "" "look alike to the solver" -- learn "$DIR/person.txt" --data "$DIR/data" --name Bold --theme "$DIR/bold.txt"
cmp -s "$DIR/q.before" "$DIR/data/questions.txt" || fail "a refused learn changed questions.txt"
printf '# nothing on the puzzle screen\nwait 10\n' >"$DIR/idle.txt"
says "no puzzle seen" 2 "" "no picture key" -- learn "$DIR/idle.txt" --data "$DIR/data" --name Harbour
# A file without a line end at its end gets one before the new records.
mkdir -p "$DIR/open"
printf 'K:S\r\nBB' >"$DIR/open/questions.txt"
"$NIMBO" learn "$DIR/person.txt" --data "$DIR/open" --name Harbour >/dev/null 2>&1 || fail "learn into a file without a final line end failed"
head -c 10 "$DIR/open/questions.txt" | cmp -s - <(printf 'K:S\r\nBB\r\nH') || fail "the open file's last record was not closed before the new ones"
ls "$DIR/open" | grep -q '\.new$' && fail "a temporary file was left behind"

[ "$failures" -eq 0 ] && echo "learn: all checks passed"
exit $((failures > 0))
