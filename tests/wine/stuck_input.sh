#!/usr/bin/env bash
# The stuck-input table under Wine (run by wine_run.sh): runs stuck_input.exe and, each time it
# asks, tells it which mouse buttons and keys the X server holds down, from xinput.
#
#   stuck_input.sh stuck_input.exe
set -uo pipefail
exe="$1"

x_held() {
  # The master devices answer no state query; their slaves (the real and the XTEST devices) do,
  # and a button or key held on any of them is held for the server.
  local state="" id
  for id in $(xinput list --id-only); do
    state+="$(xinput query-state "$id" 2>/dev/null | sed "s/^[[:space:]]*/device $id: /")"$'\n'
  done
  if ! grep -q 'button\[1\]=' <<<"$state" || ! grep -q 'key\[' <<<"$state"; then
    echo "xinput shows no button or key state"
    return
  fi
  local held
  held="$(grep -E '(button|key)\[[0-9]+\]=down' <<<"$state" | tr '\n' ' ')"
  echo "${held:-none}"
}

# Before the program: a key or button already down would fail every run for nothing of ours.
before="$(x_held)"
if [ "$before" != "none" ]; then
  echo "the X server holds down before the run: $before" >&2
  exit 1
fi

coproc STUCK { "$NIMBO_WINE" "$exe" --ask-x 2>&1; }
prog_pid=$STUCK_PID
out_fd=${STUCK[0]} in_fd=${STUCK[1]}
while IFS= read -r line <&"$out_fd"; do
  line="${line%$'\r'}"
  if [ "$line" = "x-held?" ]; then
    x_held >&"$in_fd"
  else
    printf '%s\n' "$line"
    # Wine's helper processes keep the pipe open after the program ends: its last line ends the read.
    [[ "$line" == *" runs failed ("* ]] && break
  fi
done
wait "$prog_pid"
