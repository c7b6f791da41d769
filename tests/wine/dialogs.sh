#!/usr/bin/env bash
# The Options dialog, the About box and the support library under Wine, driven by real X input
# (xdotool) and checked through the controls' state (dialogs_host.exe inspect), the settings file
# written and the bug report folder saved. Screenshots of the dialogs go to OUT_DIR.
# Run through wine_run.sh: dialogs.sh dialogs_host.exe Davovozo.dll instructions.html OUT_DIR OBJDUMP
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
host_exe=$1 dll=$2 help_page=$3 out=$4 objdump=$5
rm -rf "$out"
mkdir -p "$out/prog"
out=$(cd "$out" && pwd)
prog="$out/prog"
cp "$host_exe" "$dll" "$help_page" "$prog/"
host="$prog/$(basename "$host_exe")"
ini="$prog/Vorlix.ini"
started=$(date +%s)

on_fail() {
  for f in "$out"/*.log; do [ -f "$f" ] && { echo "--- $f"; sed 's/^/  /' "$f"; }; done
  [ -f "$out/controls.txt" ] && { echo "--- last controls"; sed 's/^/  /' "$out/controls.txt"; }
}

# Every wait below is for the state the next line reads, with limits in wall time that a loaded
# machine meets: starting a Wine process alone can take seconds there.
wait_for() { wait_until 60 "$@" >/dev/null 2>&1; }
window_up() { "$NIMBO_WINE" "$host" find "$1" "$2"; }
window_gone() { ! window_up "$1" "$2"; }
# The controls of the window titled $1, one line each, in $out/controls.txt. A dialog just found
# may not answer at once; an inspect that fails is tried again.
last_title=""
inspect_once() {
  "$NIMBO_WINE" "$host" inspect "$1" 2>>"$out/inspect.log" | tr -d '\r' >"$out/controls.next" &&
    mv "$out/controls.next" "$out/controls.txt"
}
inspect() {
  last_title=$1
  wait_until 30 inspect_once "$1" >/dev/null 2>&1 || fail "no window '$1'"
}
line_of() { grep -m1 "^control id=$1 " "$out/controls.txt" || fail "no control $1"; }
field() { grep -m1 "^control id=$1 " "$out/controls.txt" | sed -n "s/.* $2=\([^ ]*\).*/\1/p"; }
text_of() { grep -m1 "^control id=$1 " "$out/controls.txt" | sed -n 's/.* text=//p'; }
# Waits for `reader id...` to print `want`, inspecting the last window again while it does not:
# a click or key is seen by the dialog some time after xdotool sent it.
settles_to() {  # want what-for reader args...
  local want=$1 why=$2 deadline got
  shift 2
  deadline=$(($(date +%s) + 30))
  while :; do
    got=$("$@")
    [ "$got" = "$want" ] && return 0
    [ "$(date +%s)" -lt "$deadline" ] || fail "$why: '$got', want '$want'"
    sleep 0.2
    inspect "$last_title"
  done
}
expect() { settles_to "$3" "control $1: $2 ($4)" field "$1" "$2"; }  # id key want why
expect_text() { settles_to "$2" "control $1: text ($3)" text_of "$1"; }
# Clicks the middle of a control (its rect as the last inspect saw it).
click() {
  local l t r b
  IFS=, read -r l t r b <<<"$(field "$1" rect)"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
  sleep 0.3
}
shoot() {  # title file: the window's picture
  local l t r b
  inspect "$1"
  IFS=, read -r l t r b <<<"$(sed -n 's/^window rect=//p' "$out/controls.txt")"
  import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$2"
}
wait_log() {  # file pattern why
  wait_until 60 grep -q "$2" "$1" >/dev/null 2>&1 || fail "$3: '$2' not in $(basename "$1")"
}
# Runs the Options dialog (its output in LOG) and inspects it once it is up.
open_options() {  # log
  "$NIMBO_WINE" "$host" options >"$out/$1" 2>&1 &
  wait_for window_up "#32770" "Program options" || fail "the Options dialog did not open"
  sleep 0.5
  inspect "Program options"
}
last_line_is() { [ "$(tail -n 1 "$1" | tr -d '\r')" = "$2" ]; }

# --- The library exports its four functions by their plain names, and nothing else.
exports=$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
[ "$exports" = "BugReport Forum HelpFile RequestAFeature " ] || fail "Davovozo.dll exports: $exports"

# --- Options: the enabling rules through the controls, Default, then Cancel writes nothing.
printf '[SPEED]\r\nPlaySpeed:=5\r\n[AUTO-PLAY]\r\nAlwaysPlayAgain:=0\r\n' >"$ini"
before=$(md5sum <"$ini")
open_options options_cancel.log
expect 1042 checked 0 "play-again is off in the file"
expect 1041 enabled 0 "the play-time list follows play-again"
expect 1041 sel 6 "Never Stop"
for id in 1040 1036 1037; do expect $id enabled 0 "the sound controls follow play sound"; done
expect 1045 pos 5 "the speed from the file"
expect_text 1001 "Play Speed        5  " "the speed caption"
expect_text 1040 "Vorlix.wav" "the default sound file"

click 1042
inspect "Program options"
expect 1042 checked 1 "ticked"
expect 1041 enabled 1 "ticking play-again enables the list"
click 1041
xdotool key Home Down Down Return
sleep 0.3
inspect "Program options"
expect 1041 sel 2 "4 hour chosen with the keys"
expect 1042 checked 1 "a play time keeps play-again ticked"
click 1042
inspect "Program options"
expect 1042 checked 0 "cleared"
expect 1041 enabled 0 "clearing play-again disables the list"
expect 1041 sel 6 "clearing play-again selects Never Stop"
click 1047
inspect "Program options"
for id in 1040 1036 1037; do expect $id enabled 1 "ticking play sound enables the sound controls"; done
click 1036  # the test sound: a missing file plays nothing, and nothing waits for it
click 1045
xdotool key Home Right Right Right Right Right Right
sleep 0.3
inspect "Program options"
expect 1045 pos 7 "the slider moved by the keys"
expect_text 1001 "Play Speed        7  " "the caption follows the slider"
click 1161
inspect "Program options"
for id in 1043 1044 1042; do expect $id checked 1 "Default"; done
for id in 1263 1047; do expect $id checked 0 "Default"; done
expect 1041 sel 6 "Default"
expect 1041 enabled 1 "Default"
expect 1045 pos 3 "Default"
expect_text 1001 "Play Speed        3  " "Default"
expect_text 1040 "Vorlix.wav" "Default"
for id in 1040 1036 1037; do expect $id enabled 0 "Default"; done
click 2
wait_log "$out/options_cancel.log" "^result cancel settings_changed 0 play_speed_in_memory 5" "Cancel"
[ "$(md5sum <"$ini")" = "$before" ] || fail "Cancel changed the settings file"
log "options: enabling rules, caption, Default and Cancel"

# --- Options: OK writes the eight keys, the browse button's choice among them.
rm -f "$ini"
: >"$prog/chosen.wav"
open_options options_ok.log
click 1043
click 1263
click 1047
click 1041
xdotool key Home Down Down Down Return
sleep 0.3
click 1045
xdotool key End Left Left Left
sleep 0.3
inspect "Program options"
click 1040
xdotool key End shift+Home
xdotool type --delay 20 "ding.wav"
sleep 0.3
inspect "Program options"
expect_text 1040 "ding.wav" "typed"
click 1037
wait_for window_up "#32770" "Open" || fail "the browse button opened no file dialog"
chosen=$(winpath "$prog/chosen.wav")
# The file dialog takes keys once its name field has the focus; what was typed is read back
# before Return, and typed again when it went nowhere.
open_has_chosen() { inspect_once "Open" && grep -qF "text=$chosen" "$out/controls.txt"; }
for attempt in 1 2 3 4 5; do
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$chosen"
  wait_until 5 open_has_chosen >/dev/null 2>&1 && break
  log "the file dialog did not take the name yet (attempt $attempt)"
done
open_has_chosen || fail "the file dialog's name field never showed what was typed"
xdotool key Return
wait_for window_gone "#32770" "Open" || fail "the file dialog did not close with Return"
inspect "Program options"
expect_text 1040 "$chosen" "the browse button's choice"
shoot "Program options" "$out/options.png"
click 1
wait_log "$out/options_ok.log" "^result ok settings_changed 1" "OK"
want=$(printf '%s\n' "[SPEED]" "PlaySpeed:=7" "[GENERAL]" "AlwaysHint:=1" "MinimizeToTray:=1" "AlwaysOnTop:=0" \
  "[AUTO-PLAY]" "AlwaysPlayAgain:=1" "PlayTime:=3" "[SOUND]" "PlaySoundOnStart2:=1" "SoundFile:=$chosen")
got=$(tr -d '\r' <"$ini")
[ "$got" = "$want" ] || fail "OK wrote
$got
want
$want"
log "options: OK wrote the eight keys"

# --- Options: OK on a read-only settings file says so where OK was pressed, and the dialog stays
# open with the user's choices; the file is as it was.
chmod a-w "$ini"
before=$(md5sum <"$ini")
open_options options_readonly.log
expect 1044 checked 1 "always hint from the file"
click 1044
inspect "Program options"
expect 1044 checked 0 "cleared"
click 1
wait_for window_up "#32770" "Crossword Nimbo" || fail "OK on a read-only file showed no message"
message_says() { inspect_once "Crossword Nimbo" && grep -q "text=The settings could not be saved: .*Vorlix.ini cannot be written" "$out/controls.txt"; }
wait_until 30 message_says >/dev/null 2>&1 || fail "the message says: $(grep 'class=Static' "$out/controls.txt")"
shoot "Crossword Nimbo" "$out/options_readonly_message.png"
grep -q "^result" "$out/options_readonly.log" && fail "the dialog closed after OK on a read-only file"
xdotool key Return
wait_for window_gone "#32770" "Crossword Nimbo" || fail "the message did not close with Return"
inspect "Program options"
expect 1044 checked 0 "the user's choice stays in the dialog"
click 2
wait_log "$out/options_readonly.log" "^result cancel settings_changed 0" "Cancel after the message"
[ "$(md5sum <"$ini")" = "$before" ] || fail "the read-only settings file changed"
chmod u+w "$ini"
log "options: OK on a read-only file says so and keeps the dialog open"

# --- About: the links in blue in the rectangles of 1062 and 1063, the hand cursor over them.
"$NIMBO_WINE" "$host" about >"$out/about.log" 2>&1 &
wait_for window_up "#32770" "About Crossword Nimbo" || fail "the About box did not open"
sleep 0.5
shoot "About Crossword Nimbo" "$out/about.png"
IFS=, read -r wl wt _ _ <<<"$(sed -n 's/^window rect=//p' "$out/controls.txt")"
for id in 1062 1063; do
  expect $id visible 0 "the link areas are hidden controls"
  IFS=, read -r l t r b <<<"$(field $id rect)"
  blue=$(convert "$out/about.png" -crop "$((r - l))x$((b - t))+$((l - wl))+$((t - wt))" +repage \
    -format %c histogram:info:- | sed -n 's/^ *\([0-9]*\):.*#0000FF.*/\1/p')
  [ "${blue:-0}" -ge 15 ] || fail "no blue link text in the rectangle of $id (${blue:-0} blue pixels)"
done
IFS=, read -r l t r b <<<"$(field 1062 rect)"
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2))
wait_log "$out/about.log" "^cursor hand" "the hand over the website link"
xdotool mousemove $((wl + 20)) $((b + 15))
wait_until 30 last_line_is "$out/about.log" "cursor arrow" >/dev/null || fail "the hand stayed off the links"
IFS=, read -r l t r b <<<"$(field 1063 rect)"
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2))
wait_until 30 last_line_is "$out/about.log" "cursor hand" >/dev/null || fail "no hand over the contact link"
click 1
wait_log "$out/about.log" "^result 1" "OK closes the About box"
log "about: links and hand cursor"

# --- The bug report: found by FindWindowA while open, the thread's timers go on, Send saves the
# text, the game window's picture and the version beside the program.
"$NIMBO_WINE" "$host" bugreport >"$out/bugreport.log" 2>&1 &
wait_for window_up libBRDlg "Send Bug Report" || fail "no window of class libBRDlg titled Send Bug Report"
wait_log "$out/bugreport.log" "^library loaded" "Davovozo.dll beside the program"
sleep 0.5
inspect "Send Bug Report"
click 100
report="The hint pointed at the wrong cell."
xdotool type --delay 20 "$report"
sleep 0.3
shoot "Send Bug Report" "$out/bugreport.png"
click 1
says_saved() { inspect_once "Send Bug Report" && case "$(text_of 101)" in "Saved in Z:"*) ;; *) false ;; esac; }
wait_until 30 says_saved >/dev/null 2>&1 || fail "Send says '$(text_of 101)'"
folders=("$prog"/BugReport-*)
[ ${#folders[@]} -eq 1 ] && [ -d "${folders[0]}" ] || fail "not one report folder beside the program"
folder=${folders[0]}
[ "$(cat "$folder/report.txt")" = "$report" ] || fail "report.txt holds '$(cat "$folder/report.txt")'"
head -n 1 "$folder/version.txt" | tr -d '\r' | grep -qx "Crossword Nimbo 4.4.0.0" || fail "version.txt: $(cat "$folder/version.txt")"
[ "$(identify -format '%wx%h' "$folder/screenshot.bmp")" = "200x120" ] || fail "the screenshot is not the game window's size"
[ "$(convert "$folder/screenshot.bmp" -format '%[hex:p{50,60}] %[hex:p{150,60}]' info:)" = "0000FF FFFF00" ] ||
  fail "the screenshot does not show the game window"
click 2
wait_log "$out/bugreport.log" "^returned" "Close ends BugReport"
read -r ticks found < <(sed -n 's/^returned ticks \([0-9]*\) found \([0-9]*\).*/\1 \2/p' "$out/bugreport.log")
[ "${ticks:-0}" -gt 0 ] && [ "$ticks" = "$found" ] || fail "timer ticks while open: $ticks, saw the window: $found"
window_up libBRDlg "Send Bug Report" && fail "the report window outlived BugReport"
log "bug report: $ticks timer ticks while it was open, folder $(basename "$folder")"

# No game window: nothing is sent without a description, then no picture goes with it.
rm -rf "$prog"/BugReport-*
"$NIMBO_WINE" "$host" bugreport none >"$out/bugreport_none.log" 2>&1 &
wait_for window_up libBRDlg "Send Bug Report" || fail "the report window did not open again"
sleep 0.5
inspect "Send Bug Report"
click 1
inspect "Send Bug Report"
expect_text 101 "Please describe what went wrong first." "Send with no text"
compgen -G "$prog/BugReport-*" >/dev/null && fail "an empty report was saved"
click 100
xdotool type --delay 20 "no game"
click 1
wait_until 30 compgen -G "$prog/BugReport-*/version.txt" >/dev/null || fail "the report without a game was not saved"
folders=("$prog"/BugReport-*)
[ -f "${folders[0]}/report.txt" ] && [ -f "${folders[0]}/version.txt" ] || fail "the report without a game was not saved"
[ -e "${folders[0]}/screenshot.bmp" ] && fail "a screenshot without a game window"
click 2
wait_log "$out/bugreport_none.log" "^returned" "Close ends BugReport"

# Without the library the program runs on.
"$NIMBO_WINE" "$host" missing >"$out/missing.log" 2>&1 || fail "the host failed without the library"
grep -q "^library missing" "$out/missing.log" || fail "a missing library was reported as loaded"
log "ok"
