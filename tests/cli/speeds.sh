#!/usr/bin/env bash
# Every speed a user can choose plays: nimbo play --puzzles 2 at each speed from 1 to 10 solves
# both puzzles with no word wrong and no "giving up", first with the practice game's screens going
# as the live game's do, then with screens that go at once, before the program can see them go.
# Usage: bash tests/cli/speeds.sh path/to/nimbo
set -u
NIMBO=${1:?usage: speeds.sh path/to/nimbo}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
failures=0
. "$(dirname "${BASH_SOURCE[0]}")/checks.bash"

# play NAME ARGS...: one run, judged by its summary.
play() {
  local name=$1
  shift
  "$NIMBO" play --puzzles 2 --out "$DIR/$name" "$@" >"$DIR/$name.out" 2>"$DIR/$name.err"
  local rc=$?
  local problem=""
  if [ "$rc" -ne 0 ]; then
    problem="exit $rc"
  elif grep -q 'giving up' "$DIR/$name.out"; then
    problem=$(grep -m1 'giving up' "$DIR/$name.out")
  elif ! grep -qx 'words wrong: 0' "$DIR/$name.out"; then
    problem=$(grep -m1 '^words wrong' "$DIR/$name.out")
  elif ! grep -qx 'puzzles solved: 2' "$DIR/$name.out"; then
    problem=$(grep -m1 '^puzzles solved' "$DIR/$name.out")
  fi
  report "$name" "$problem" play --puzzles 2 "$@"
  if [ -n "$problem" ]; then
    tail -25 "$DIR/$name.out"
  else
    echo "$name: $(grep -m1 '^virtual time' "$DIR/$name.out"), $(grep -m1 '^clicks on nothing' "$DIR/$name.out")"
  fi
}

for speed in 1 2 3 4 5 6 7 8 9 10; do
  play "speed$speed" --speed "$speed"
  play "speed$speed-screens-go-at-once" --speed "$speed" --leave-ms 0
done
((failures == 0))
