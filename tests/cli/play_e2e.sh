#!/usr/bin/env bash
# nimbo play end to end: the program starts beside the practice game on the simulated desktop,
# takes its data files from the loopback server, is switched to AutoPlay and plays until three
# puzzles are solved. On the way it must meet every kind of screen the game has.
# Usage: bash tests/cli/play_e2e.sh path/to/nimbo
set -u
NIMBO=${1:?usage: play_e2e.sh path/to/nimbo}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
failures=0
# shellcheck source=checks.bash
source "$(dirname "$0")/checks.bash"

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$NIMBO" play --puzzles 3 --out "$DIR/pictures" >"$DIR/out" 2>"$DIR/err"
rc=$?
[ "$rc" -eq 0 ] || fail "nimbo play exited $rc"
# Standard error holds the real time taken, one line, and nothing else.
grep -qv '^real time: [0-9.]* s$' "$DIR/err" && fail "nimbo play wrote to stderr: $(head -3 "$DIR/err")"
[ "$(tail -1 "$DIR/out")" = "puzzles solved: 3" ] || fail "last line is '$(tail -1 "$DIR/out")'"

# A counter of the summary, "name: value".
count() { sed -n "s/^$1: \([0-9]*\).*/\1/p" "$DIR/out" | tail -1; }
at_least() {
  local name=$1 least=$2 value
  value=$(count "$name")
  if [ -z "$value" ]; then
    fail "no '$name' in the summary"
  elif [ "$value" -lt "$least" ]; then
    fail "$name: $value, expected at least $least"
  fi
}
at_least "words right" 10
at_least "unanswered clues" 1   # the reveal button was pressed for a clue without a known answer
at_least "bonus objects" 1
at_least "overlays closed" 1
at_least "end screens" 2
at_least "new games" 2

sheet="$DIR/pictures/contact_sheet.png"
if [ ! -s "$sheet" ]; then
  fail "no contact sheet"
elif [ "$(head -c 8 "$sheet" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
  fail "the contact sheet is not a PNG"
fi

# The practice game's browser at a display scaling of 150 %: the program cannot find the game,
# says so on its window within ten virtual seconds, and clicks nothing, however often AutoPlay is
# pressed.
"$NIMBO" play --scale 150 --out "$DIR/scaled" >"$DIR/scaled.out" 2>/dev/null
rc=$?
[ "$rc" -eq 1 ] || fail "nimbo play --scale 150 exited $rc, expected 1"
said=$(sed -n 's/^\[\([0-9:]*\)\] the window says: display scaling or browser zoom is 150 %: set both to 100 %$/\1/p' \
  "$DIR/scaled.out" | head -1)
if [ -z "$said" ]; then
  fail "at 150 % the window did not say so"
elif [[ "$said" > "00:00:10" ]]; then
  fail "at 150 % the window said so only at $said"
fi
grep -q '^clicks: 0 ' "$DIR/scaled.out" || fail "at 150 % the program clicked: $(grep '^clicks:' "$DIR/scaled.out")"

check "no puzzles" 2 "" -- play --puzzles 0
check "too slow" 2 "" -- play --speed 11
check "play time index" 2 "" -- play --play-time 7
check "stray word" 2 "" -- play now
check "scale below 100" 2 "" -- play --scale 99
# A folder for the pictures that cannot be had is refused before the run, not after it.
: >"$DIR/file"
says "out folder under a file" 2 "" "cannot make the folder $DIR/file/pictures" -- play --out "$DIR/file/pictures"
says "out folder that takes no files" 2 "" "cannot write in the folder /proc/self" -- play --out /proc/self
says "out folder that is a file" 2 "" "cannot make the folder $DIR/file" -- play --puzzles 1 --out "$DIR/file"

if [ "$failures" -ne 0 ]; then
  echo "--- nimbo play said:"
  cat "$DIR/out"
  exit 1
fi
echo "play_e2e: ok"
