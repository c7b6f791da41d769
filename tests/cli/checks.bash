# Shared checks for the nimbo end-to-end scripts (sourced, not run: the name keeps it out of
# the tests). The sourcing script sets NIMBO, DIR (a scratch folder) and failures=0.

# Runs nimbo with the words given; leaves its stdout, stderr and exit status in the caller's
# out, err and rc.
run_nimbo() {
  out=$("$NIMBO" "$@" 2>"$DIR/stderr")
  rc=$?
  err=$(cat "$DIR/stderr")
}

# report NAME PROBLEM ARGS...: a failure is counted and shown when PROBLEM is not empty.
report() {
  local name=$1 problem=$2
  shift 2
  [ -z "$problem" ] && return
  echo "FAIL: $name: $problem (nimbo $*)"
  failures=$((failures + 1))
}

# Whether err is exactly one non-empty line.
one_line() { [ -n "$err" ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ]; }

# check NAME EXPECTED_STATUS EXPECTED_STDOUT -- ARGS...
# Exit 0 must print exactly the expected answer and nothing on stderr; exit 2 must print
# nothing on stdout and exactly one line on stderr.
check() {
  local name=$1 want_rc=$2 want_out=$3 out err rc problem=""
  shift 4
  run_nimbo "$@"
  if [ "$rc" -ne "$want_rc" ]; then
    problem="exit $rc, expected $want_rc"
  elif [ "$want_rc" -eq 0 ] && [ "$out" != "$want_out" ]; then
    problem="printed '$out', expected '$want_out'"
  elif [ "$want_rc" -eq 0 ] && [ -n "$err" ]; then
    problem="wrote to stderr: $err"
  elif [ "$want_rc" -eq 2 ] && { [ -n "$out" ] || ! one_line; }; then
    problem="expected one line on stderr and none on stdout, got stdout '$out' stderr '$err'"
  fi
  report "$name" "$problem" "$@"
}

# says NAME EXPECTED_STATUS EXPECTED_STDOUT STDERR_TEXT -- ARGS...
# As check, but stderr must be one line holding STDERR_TEXT: the warning beside an answer
# (exit 0) or the reason for a refusal (exit 2).
says() {
  local name=$1 want_rc=$2 want_out=$3 want_err=$4 out err rc problem=""
  shift 5
  run_nimbo "$@"
  if [ "$rc" -ne "$want_rc" ]; then
    problem="exit $rc, expected $want_rc"
  elif [ "$out" != "$want_out" ]; then
    problem="printed '$out', expected '$want_out'"
  elif ! one_line || [[ "$err" != *"$want_err"* ]]; then
    problem="stderr '$err', expected one line holding '$want_err'"
  fi
  report "$name" "$problem" "$@"
}

# shows NAME TEXT -- ARGS...: exit 0, stdout holds TEXT, nothing on stderr.
shows() {
  local name=$1 want=$2 out err rc problem=""
  shift 3
  run_nimbo "$@"
  if [ "$rc" -ne 0 ] || [[ "$out" != *"$want"* ]] || [ -n "$err" ]; then
    problem="exit $rc, stderr '$err', stdout without '$want'"
  fi
  report "$name" "$problem" "$@"
}

# bytes NAME EXPECTED_PRINTF_FORMAT -- ARGS...: stdout compared byte for byte.
bytes() {
  local name=$1 want=$2
  shift 3
  "$NIMBO" "$@" >"$DIR/out" 2>/dev/null
  # shellcheck disable=SC2059
  printf "$want" >"$DIR/want"
  if ! cmp -s "$DIR/out" "$DIR/want"; then
    echo "FAIL: $name: got $(od -c "$DIR/out" | head -3 | tr '\n' ' ')"
    failures=$((failures + 1))
  fi
}
