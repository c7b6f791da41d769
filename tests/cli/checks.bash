# Shared checks for the nimbo end-to-end scripts (sourced, not run: the name keeps it out of
# the tests). The sourcing script sets NIMBO, DIR (a scratch folder) and failures=0.

# check NAME EXPECTED_STATUS EXPECTED_STDOUT -- ARGS...
# Exit 0 must print exactly the expected answer and nothing on stderr; exit 2 must print
# nothing on stdout and exactly one line on stderr.
check() {
  local name=$1 want_rc=$2 want_out=$3
  shift 4
  local out err rc
  out=$("$NIMBO" "$@" 2>"$DIR/stderr")
  rc=$?
  err=$(cat "$DIR/stderr")
  local problem=""
  if [ "$rc" -ne "$want_rc" ]; then
    problem="exit $rc, expected $want_rc"
  elif [ "$want_rc" -eq 0 ] && [ "$out" != "$want_out" ]; then
    problem="printed '$out', expected '$want_out'"
  elif [ "$want_rc" -eq 0 ] && [ -n "$err" ]; then
    problem="wrote to stderr: $err"
  elif [ "$want_rc" -eq 2 ] && { [ -n "$out" ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] || [ -z "$err" ]; }; then
    problem="expected one line on stderr and none on stdout, got stdout '$out' stderr '$err'"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL: $name: $problem (nimbo $*)"
    failures=$((failures + 1))
  fi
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
