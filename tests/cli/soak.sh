#!/usr/bin/env bash
# nimbo play --soak, as long as fits the test command: the program plays on for a fixed stretch of
# virtual time, starting new games, and each period must show progress, no word typed wrong and
# no growth of peak memory past the second period's (the first holds start-up). Each period plays
# at another speed, as a user who changes it in Options, so that every speed from 1 to 10 plays
# for a while. The day-long run is the same command with --soak 1440 (see the README).
# Usage: bash tests/cli/soak.sh path/to/nimbo
set -u
NIMBO=${1:?usage: soak.sh path/to/nimbo}
MINUTES=${NIMBO_SOAK_MINUTES:-20}
SPEEDS=${NIMBO_SOAK_SPEEDS:-3,10,1,7,5,9,2,8,4,6}
PERIOD=${NIMBO_SOAK_PERIOD:-2}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$NIMBO" play --soak "$MINUTES" --period "$PERIOD" --speed "$SPEEDS" --out "$DIR/pictures" >"$DIR/out" 2>"$DIR/err"
rc=$?
[ "$rc" -eq 0 ] || fail "nimbo play --soak exited $rc: $(grep -m1 'soak failed\|giving up' "$DIR/out")"
periods=$((MINUTES / PERIOD))
[ "$(grep -c '^\[[0-9:]*\] period [0-9]*: ' "$DIR/out")" -eq "$periods" ] ||
  fail "expected $periods period lines on stdout"
[ "$(grep -c '^\[[0-9:]*\] period [0-9]*: peak memory [0-9][0-9]* kB$' "$DIR/err")" -eq "$periods" ] ||
  fail "expected $periods peak memory lines on stderr"
# Each period after the first played at its own speed.
IFS=, read -ra speeds <<<"$SPEEDS"
for ((i = 1; i < ${#speeds[@]} && i < periods; i++)); do
  grep -q "^\[[0-9:]*\] speed ${speeds[i]}\$" "$DIR/out" || fail "period $((i + 1)) did not play at speed ${speeds[i]}"
done
# New games were started: more than one puzzle solved.
solved=$(sed -n 's/^puzzles solved: \([0-9]*\)$/\1/p' "$DIR/out")
[ "${solved:-0}" -ge 2 ] || fail "puzzles solved: ${solved:-none}"
if ((failures)); then
  echo "--- stdout"; cat "$DIR/out"; echo "--- stderr"; cat "$DIR/err"
fi
grep '^\[' "$DIR/err"
((failures == 0))
