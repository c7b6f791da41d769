#!/usr/bin/env bash
# nimbo play repeats exactly: two runs on a busy machine print the same lines, step by step, and
# draw the same contact sheet, and both match the recorded run in tests/fixtures/play/. Virtual
# time alone decides what happens, however long the machine takes. The second run keeps the step
# account, which reads a real clock: it must change nothing, and count every kind of step.
# Usage: bash tests/cli/play_repeat.sh path/to/nimbo
# After a deliberate change of play behaviour, record the run again with
#   bash tests/cli/play_repeat.sh path/to/nimbo --record
set -u
NIMBO=${1:?usage: play_repeat.sh path/to/nimbo [--record]}
RECORD=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)
FIXTURES="$HERE/../fixtures/play"
DIR=$(mktemp -d)
busy=()
cleanup() {
  ((${#busy[@]})) && kill "${busy[@]}" 2>/dev/null
  rm -rf "$DIR"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Keeps every core busy, so that the program's threads and timers are slowed at random.
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  busy+=($!)
done

# One traced run; its output with the scratch folder's name taken out, and the sheet's pixel hash.
play() {
  local name=$1
  shift
  "$NIMBO" play --puzzles 3 --trace --out "$DIR/$name" "$@" >"$DIR/$name.raw" 2>"$DIR/$name.err" ||
    fail "run $name exited $?"
  sed "s|$DIR/$name|OUT|" "$DIR/$name.raw" >"$DIR/$name.out"
  "$NIMBO" hash "$DIR/$name/contact_sheet.png" >"$DIR/$name.sheet" || fail "run $name: no contact sheet"
}
play first
play second --account "$DIR/account.txt"
# Each step of a played run was taken at least once, and the rows say how often.
for step in capture scan search decision input paint wait other; do
  calls=$(awk -v s="$step" '$1 == s { print $2 }' "$DIR/account.txt" 2>/dev/null)
  [ "${calls:-0}" -gt 0 ] || fail "the account counts no $step step: $(cat "$DIR/account.txt" 2>/dev/null)"
done

if [ "$RECORD" = "--record" ]; then
  mkdir -p "$FIXTURES"
  cp "$DIR/first.out" "$FIXTURES/trace.txt"
  cp "$DIR/first.sheet" "$FIXTURES/contact_sheet.hash"
  echo "recorded $(wc -l <"$FIXTURES/trace.txt") lines in $FIXTURES"
fi

cmp -s "$DIR/first.out" "$DIR/second.out" ||
  fail "two runs printed different lines: $(diff "$DIR/first.out" "$DIR/second.out" | head -5)"
cmp -s "$DIR/first/contact_sheet.png" "$DIR/second/contact_sheet.png" ||
  fail "two runs drew different contact sheets"
cmp -s "$DIR/first.out" "$FIXTURES/trace.txt" ||
  fail "the run differs from the recorded one: $(diff "$FIXTURES/trace.txt" "$DIR/first.out" | head -5)"
cmp -s "$DIR/first.sheet" "$FIXTURES/contact_sheet.hash" ||
  fail "the contact sheet's pixels differ from the recorded run's ($(cat "$DIR/first.sheet"))"

if [ "$failures" -ne 0 ]; then
  echo "--- stderr of the first run:"
  cat "$DIR/first.err"
  exit 1
fi
echo "play_repeat: ok"
