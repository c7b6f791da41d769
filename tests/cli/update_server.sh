#!/usr/bin/env bash
# nimbo publish, and the program's update (nimbo update, with the libcurl downloader) against
# lighttpd serving what it published on loopback over https, with a certificate authority made
# here and trusted by the update alone. Also what publish refuses.
# Usage: bash tests/cli/update_server.sh path/to/nimbo
set -u
NIMBO=${1:?usage: update_server.sh path/to/nimbo}
DIR=$(mktemp -d)
# shellcheck source=../lighttpd.bash
source "$(dirname "$0")/../lighttpd.bash"
trap 'stop_lighttpd; rm -rf "$DIR"' EXIT
failures=0
# shellcheck source=checks.bash
source "$(dirname "$0")/checks.bash"

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$NIMBO" practice data "$DIR/data" >/dev/null || fail "practice data"
data=$DIR/data

# What publish refuses, each with its reason, writing nothing.
mkdir -p "$DIR/bad"
cp "$data/questions.txt" "$data/mps.txt" "$data/crosswordcove_hd.version.dat" "$DIR/bad/"
refused() {
  local name=$1 file=$2 bytes=$3 reason=$4
  shift 4
  # shellcheck disable=SC2059
  [ "$bytes" = - ] || printf "$bytes" >"$DIR/bad/$file"
  says "$name" 2 "" "$reason" -- publish "$DIR/bad" "$DIR/refused" "$@"
  [ -e "$DIR/refused" ] && fail "$name: publish wrote $(ls -R "$DIR/refused")"
  [ -f "$data/$file" ] && cp "$data/$file" "$DIR/bad/$file"
}
refused "questions with a control byte" questions.txt 'K:S\nA\n\001\n' "control byte 0x01 on line 3"
refused "a question without its key" questions.txt 'K:S\nA\nno colon\nB\n' "line 3 should be a question KEY:SIGNATURE"
refused "questions without a record" questions.txt 'K:S\n' "holds no record"
refused "an empty puzzle file" mps.txt '' "no KEY:TEXT line"
refused "a puzzle line without a key" mps.txt '123:one\n:two\n' "line 2 should be KEY:TEXT"
refused "a marker without digits" crosswordcove_hd.version.dat 'new\r\n' "has no digit"
refused "a version without digits" questions.txt - "has no digit" --version latest
rm "$DIR/bad/crosswordcove_hd.version.dat"
refused "no marker at all" mps.txt - "give one with --version"

# Version 1.2, with a record the practice data lacks, so the new file tells itself apart.
cp -r "$data" "$DIR/new"
printf 'newpuzzle:1 2 3 4 5|6 7 8 9\r\nNEWWORD\r\n' >>"$DIR/new/questions.txt"
records=$(("$("$NIMBO" questions "$data/questions.txt" | head -n 1)" + 1))
shows "publish" "published version 1.2 (12): $records question records, " -- publish "$DIR/new" "$DIR/site" --version 1.2
for f in questions.txt mps.txt; do
  cmp -s "$DIR/new/$f" "$DIR/site/appdata/crosswordcove_hd.$f" || fail "the published $f is not DATA_DIR's"
done
[ "$(cat "$DIR/site/appdata/crosswordcove_hd.version.dat")" = $'1.2\r' ] || fail "the published marker is not 1.2"
ls "$DIR/site/appdata" | grep -q part && fail "publish left a partial file"

# A program folder at the practice data's version, 1.1.
program=$DIR/program
mkdir -p "$program"
cp "$data/questions.txt" "$data/mps.txt" "$program/"
cp "$data/crosswordcove_hd.version.dat" "$program/version.current.dat"
make_test_certificates "$DIR" || fail "no test certificates: $(tail -3 "$DIR/openssl.log")"
start_lighttpd "$DIR/site" "$DIR" https || { fail "lighttpd did not start: $(tail -3 "$DIR/lighttpd.log" "$DIR/error.log" 2>/dev/null)"; exit 1; }
printf '[UPDATE]\r\nServerBase:=%s\r\n' "$lighttpd_base" >"$program/Vorlix.ini"

update() { "$NIMBO" update "$program" "$@" 2>"$DIR/update.err"; }
expect_update() {
  local name=$1 want=$2 got
  shift 2
  got=$(update "$@")
  [ "$got" = "$want" ] || fail "$name: nimbo update printed
$got
expected
$want"
  [ -s "$DIR/update.err" ] && fail "$name: stderr $(cat "$DIR/update.err")"
}

# Not trusted: the system's authorities do not know ours, so the server gives nothing.
expect_update "an untrusted certificate" "server: $lighttpd_base
version.current.dat: \"1.1\", now \"1.1\"
questions.txt: unchanged
mps.txt: unchanged
question records loaded: $((records - 1))
notice: Update server unreachable: $lighttpd_base"

# Trusted: version 1.2 differs, both files come, the marker follows them.
expect_update "a newer version" "server: $lighttpd_base
version.current.dat: \"1.1\", now \"1.2\"
questions.txt: changed
mps.txt: unchanged
question records loaded: $records" --ca-file "$DIR/ca.pem"
cmp -s "$program/questions.txt" "$DIR/new/questions.txt" || fail "questions.txt is not the published one"
ls "$program" | grep -q -e part -e version.new && fail "the update left $(ls "$program")"

# The same version again: only the marker is asked for.
expect_update "the same version" "server: $lighttpd_base
version.current.dat: \"1.2\", now \"1.2\"
questions.txt: unchanged
mps.txt: unchanged
question records loaded: $records" --ca-file "$DIR/ca.pem"

stop_lighttpd
requests=$(grep ' /appdata/' "$DIR/access.log")
want_requests="200 /appdata/crosswordcove_hd.version.dat
200 /appdata/crosswordcove_hd.questions.txt
200 /appdata/crosswordcove_hd.mps.txt
200 /appdata/crosswordcove_hd.version.dat"
[ "$requests" = "$want_requests" ] || fail "the server saw
$requests
expected
$want_requests"

# The server gone: the files stay, the window would say so.
expect_update "no server" "server: $lighttpd_base
version.current.dat: \"1.2\", now \"1.2\"
questions.txt: unchanged
mps.txt: unchanged
question records loaded: $records
notice: Update server unreachable: $lighttpd_base" --ca-file "$DIR/ca.pem"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "update server: ok"
