#!/usr/bin/env bash
# The release as a new user meets it: the zip unpacked into a fresh Wine prefix, the shipped
# practice game and the program started from it, each where it opens by itself, AutoPlay pressed
# by a real X click. Four starts, each from a folder unpacked anew:
#   1. as shipped, with no server at all: it plays a puzzle from the shipped data and says the
#      update server cannot be reached (a user's first start without a network);
#   2. its Vorlix.ini pointing at a port where nothing listens: the same, naming that address;
#   3. pointing at lighttpd serving a newer version that `nimbo publish` laid out: it fetches
#      the new files and plays a puzzle with them;
#   4. with questions.txt deleted and no server: it says both.
# Pictures of each start go to OUT_DIR.
#
#   release.sh BUILD_DIR app_probe.exe NIMBO_TOOL OUT_DIR PREFIX
# It packages the build, then runs itself through wine_run.sh with PREFIX made anew.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
. "$here/../lighttpd.bash"
package_then_rerun "$1" "$3" "$4" "$5" "$0" "$@"
probe_exe=$2 tool=$3 out=$4
out=$(cd "$out" && pwd)
exec > >(tee "$out/driver.log") 2>&1
counters="$out/counters.txt"
started=$(date +%s)
trap stop_lighttpd EXIT
on_fail() {
  screen failure
  [ -n "${install:-}" ] && explain_play_failure "$(winpath "$install/CrosswordNimbo.exe")" "$install"
}

# The whole screen (both windows), as OUT/NAME.png.
screen() { import -window root "$out/$1.png" 2>/dev/null && log "picture: $out/$1.png"; }
unpack() {
  rm -rf "$out/$1"
  python3 -m zipfile -e "$zip" "$out/$1"
  install="$out/$1/CrosswordNimbo-4.4"
}
solved_more_than() { [ "$(counter puzzles_solved)" -gt "$1" ]; }
shows_notices() { probe notice "$@" >/dev/null; }

# Starts the program of `install`, waits for its update check to end, checks the notices it
# shows (none without arguments), then presses AutoPlay with a real click and waits for one
# more puzzle solved, with no word wrong, and closes it.
#   start_and_play NAME [NOTICE...]
start_and_play() {
  local name=$1 solved
  shift
  "$NIMBO_WINE" "$install/CrosswordNimbo.exe" >>"$out/program.log" 2>&1 &
  program=$!
  exe_win=$(winpath "$install/CrosswordNimbo.exe")
  eventually probe info >/dev/null || fail "$name: the main window did not appear"
  wait_until 120 bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^control 1003 .*enabled 1'" ||
    fail "$name: the buttons stayed disabled: the update check did not end"
  log "$name: update check done"
  eventually shows_notices "$@" || { probe notice "$@"; fail "$name: the window does not show the notices: $*"; }
  shot "$name"
  solved=$(counter puzzles_solved)
  # As a user does: AutoPlay once the window says the game is found (a press before that starts
  # nothing while the search has not reached the game's part of the page), and again only when
  # the button did not turn to STOP in 30 s.
  eventually probe status "$exe_win" 0 "Monitoring game..." || fail "$name: the program did not find the game"
  read -r ax ay < <(centre 1003)
  for _ in 1 2 3; do
    click "$ax" "$ay"
    wait_until 30 probe face "$exe_win" 1003 153 && break
  done
  wait_until 300 solved_more_than "$solved" || fail "$name: no puzzle solved"
  [ "$(counter words_wrong)" -eq 0 ] || fail "$name: a word was typed wrong"
  log "$name: a puzzle solved"
  screen "$name-played"
  close_program "$name"
}
close_program() {
  probe post 0x10 0 0 >/dev/null # WM_CLOSE
  wait_until 60 ended "$program" || fail "$1: the program did not end when closed"
  wait "$program" || true
}

# 1. As shipped, nothing arranged: the practice game from the zip, then the program.
unpack shipped
for f in CrosswordNimbo.exe questions.txt mps.txt version.current.dat Practice/NimboPractice.exe readme.txt; do
  [ -f "$install/$f" ] || fail "the package has no $f"
done
grep -q 'Practice\\NimboPractice.exe' "$install/readme.txt" || fail "the readme does not name the practice game"
shipped_marker=$(cat "$install/version.current.dat")
"$NIMBO_WINE" "$install/Practice/NimboPractice.exe" "$(winpath "$counters")" &
wait_until 60 test -f "$counters" || fail "the practice game did not start"
start_and_play shipped "Update server unreachable: https://updates.crosswordnimbo.example"
[ "$(cat "$install/version.current.dat")" = "$shipped_marker" ] || fail "the shipped marker changed"
ls "$install" | grep -q -e '\.part$' -e version.new && fail "the update left $(ls "$install")"

# 2. A server that cannot be reached.
unpack unreachable
closed=$(free_port)
printf '[SPEED]\r\nPlaySpeed:=1\r\n[UPDATE]\r\nServerBase:=http://127.0.0.1:%s\r\n' "$closed" >"$install/Vorlix.ini"
start_and_play unreachable "Update server unreachable: http://127.0.0.1:$closed"

# 3. lighttpd serving version 1.2, whose questions carry one record more than the shipped ones.
"$tool" practice data "$out/data" >/dev/null
printf 'newpuzzle:1 2 3 4 5|6 7 8 9\r\nNEWWORD\r\n' >>"$out/data/questions.txt"
"$tool" publish "$out/data" "$out/site" --version 1.2 >/dev/null
start_lighttpd "$out/site" "$out" http || fail "lighttpd did not start: $(cat "$out/lighttpd.log")"
unpack newer
printf '[SPEED]\r\nPlaySpeed:=1\r\n[UPDATE]\r\nServerBase:=%s\r\n' "$lighttpd_base" >"$install/Vorlix.ini"
start_and_play newer
cmp -s "$install/questions.txt" "$out/data/questions.txt" || fail "newer: questions.txt is not the served one"
[ "$(cat "$install/version.current.dat")" = $'1.2\r' ] || fail "newer: the marker is $(cat "$install/version.current.dat")"
stop_lighttpd
[ "$(grep -c '^200 /appdata/' "$out/access.log")" -eq 3 ] || fail "newer: the server saw $(cat "$out/access.log")"

# 4. No question database and no server: it says both, and plays nothing.
unpack no_questions
rm "$install/questions.txt"
printf '[UPDATE]\r\nServerBase:=http://127.0.0.1:%s\r\n' "$closed" >"$install/Vorlix.ini"
"$NIMBO_WINE" "$install/CrosswordNimbo.exe" >>"$out/program.log" 2>&1 &
program=$!
eventually shows_notices "No question database: questions.txt is missing or empty." \
  "Update server unreachable: http://127.0.0.1:$closed" || fail "no_questions: the window does not say so"
shot no_questions
close_program no_questions
echo "ok: $(($(date +%s) - started)) s"
