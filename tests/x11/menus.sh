#!/usr/bin/env bash
# crossword-nimbo's menu commands under openbox, driven by real X clicks and keys (xdotool), in
# one program start:
# - started over a broken settings file, the Options dialog shows the defaults (OK writes them);
# - the Options dialog changes the settings file exactly as the Windows program does, and the
#   running program takes the new settings (always on top goes);
# - Cancel, after changes and "Default", leaves the file byte for byte as it was;
# - each page command hands its page to the desktop's opener (a stand-in on PATH that records its
#   arguments), the About box's links too;
# - a bug report is written and saved beside the program;
# - with "Minimize to tray" on and no tray host, minimising leaves the window iconified; with a tray
#   (trayer), it docks an icon whose click and whose menu's "Restore" bring the window back;
# - Exit ends the program.
# Run through x11_run.sh: menus.sh crossword-nimbo INSTRUCTIONS_HTML OUT_DIR
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../wine/common.sh"
program=$1 instructions=$2 out=$3
rm -rf "$out"
mkdir -p "$out/prog" "$out/bin" "$out/shots"
out=$(cd "$out" && pwd)
started=$(date +%s)
prog="$out/prog"
opened="$out/opened.txt"
: >"$opened"

shot() { import -window root "$out/shots/$(printf '%02d' "$(ls "$out/shots" | wc -l)")-$1.png"; }
on_fail() {
  shot failure
  sed 's/^/  program: /' "$out/program.log" | tail -20
}

# The desktop's opener, as xdg-open is called: one line per call, each argument in brackets.
cat >"$out/bin/xdg-open" <<EOF
#!/usr/bin/env bash
line=""
for a in "\$@"; do line+="[\$a]"; done
echo "\$line" >>"$opened"
EOF
chmod +x "$out/bin/xdg-open"

cp "$program" "$instructions" "$prog/"
# Broken: a NUL, bytes of no text, a section without its bracket, keys outside any section. Its
# update server refuses at once, so no update keeps the buttons waiting.
printf 'PlaySpeed:=9\r\n\0\377\376garbage\r\n[GENERAL\r\nAlwaysOnTop:=0\r\nAlwaysHint:=0\r\nSPEED]\r\nPlaySpeed:=7\r\n[UPDATE]\r\nServerBase:=http://127.0.0.1:9\r\n' \
  >"$prog/Vorlix.ini"

PATH="$out/bin:$PATH" "$prog/$(basename "$program")" >"$out/program.log" 2>&1 &
program_pid=$!
tray_pid=""
trap 'kill "$program_pid" $tray_pid 2>/dev/null || true' EXIT
main=$(xdotool search --sync --name "^Crossword Nimbo 4.4" | head -n 1)
sleep 1

# A named window's place and size on the screen (xwininfo: xdotool reports a child's position
# off by its parent's).
geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  W=$(sed -n 's/.*Width: *//p' <<<"$info")
  H=$(sed -n 's/.*Height: *//p' <<<"$info")
}
named() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1; }
# Checks for wait_until, which runs them afresh at each try.
exists() { test -n "$(named "$1")"; }
gone() { test -z "$(named "$1")"; }
lines_at_least() { test "$(wc -l <"$1")" -ge "$2"; }
active_is() { test "$(xdotool getactivewindow 2>/dev/null)" = "$1"; }
report_saved() { test -f "$(ls -d "$prog"/BugReport-* 2>/dev/null | head -n 1)/report.txt"; }
# Clicks the middle of the window named NAME, or DX pixels from its left edge.
click_on() {
  local w
  wait_until 10 exists "$1" || fail "no window named '$1'"
  w=$(named "$1")
  geometry "$w"
  xdotool mousemove $((X + ${2:-$((W / 2))})) $((Y + H / 2)) click 1
  sleep 0.3
}
menu() {
  geometry "$main"
  xdotool mousemove $((X + 100)) $((Y + 100)) click 3
  click_on "menu: $1"
}
# The value of KEY in SECTION of the settings file.
ini_value() {
  tr -d '\r' <"$prog/Vorlix.ini" | awk -v section="[$1]" -v key="$2=" '
    /^\[/ { inside = ($0 == section) }
    inside && index($0, key) == 1 { print substr($0, length(key) + 1) }'
}

# 1. Over the broken file the dialog shows the defaults: OK writes them.
menu "Program options"
wait_until 10 exists "Program options" || fail "the Options dialog did not open"
shot options-over-broken-file
click_on OK
wait_until 10 gone "Program options" || fail "OK did not close the Options dialog"
for skv in SPEED/PlaySpeed:=3 GENERAL/AlwaysHint:=1 GENERAL/MinimizeToTray:=0 GENERAL/AlwaysOnTop:=1 \
  AUTO-PLAY/AlwaysPlayAgain:=1 AUTO-PLAY/PlayTime:=6 SOUND/PlaySoundOnStart2:=0 SOUND/SoundFile:=Vorlix.wav; do
  section=${skv%%/*} kv=${skv#*/}
  got=$(ini_value "$section" "${kv%%=*}")
  [ "$got" = "${kv#*=}" ] || fail "over a broken file OK wrote [$section] ${kv%%=*}=$got, not the default ${kv#*=}"
done
log "a broken settings file opens the dialog with the defaults"

# 2. Every kind of control, by clicks and keys; OK changes the file exactly so, in place.
printf '[SPEED]\r\nPlaySpeed:=3\r\n[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n[SOUND]\r\nPlaySoundOnStart2:=0\r\nSoundFile:=Vorlix.wav\r\n[UPDATE]\r\nServerBase:=http://127.0.0.1:9\r\n' \
  >"$prog/Vorlix.ini"
xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the window is not always on top to begin with"
menu "Program options"
click_on "Always on top"
click_on "Always hint"
click_on "Minimize to tray"
click_on "Play time"
click_on "4 hour"
click_on "Play sound on startup"
click_on "Sound file"
xdotool key --delay 20 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 20 "chime.wav"
# The slider's thumb runs over its width less 6 pixels at each end: position 7 of 1 to 10.
slider=$(named "Play speed")
geometry "$slider"
click_on "Play speed" $((6 + (W - 12) * 6 / 9))
shot options-changed
click_on OK
wait_until 10 gone "Program options" || fail "OK did not close the Options dialog"
expected=$(printf '[SPEED]\r\nPlaySpeed:=7\r\n[GENERAL]\r\nAlwaysHint:=0\r\nMinimizeToTray:=1\r\nAlwaysOnTop:=0\r\n[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=2\r\n[SOUND]\r\nPlaySoundOnStart2:=1\r\nSoundFile:=chime.wav\r\n[UPDATE]\r\nServerBase:=http://127.0.0.1:9\r\n' | od -c)
[ "$(od -c <"$prog/Vorlix.ini")" = "$expected" ] || {
  od -c <"$prog/Vorlix.ini" | sed 's/^/  written: /'
  fail "OK did not write the settings as expected"
}
wait_until 10 sh -c "! xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "the window stayed on top after OK with 'Always on top' cleared"
log "OK wrote the eight settings; the window is no longer on top"

# 3. Cancel after changes, "Default" among them, leaves the file as it was, byte for byte.
cp "$prog/Vorlix.ini" "$out/before-cancel.ini"
menu "Program options"
click_on "Default"
click_on "Always play again"
click_on "Play speed" 2
click_on Cancel
wait_until 10 gone "Program options" || fail "Cancel did not close the Options dialog"
cmp "$prog/Vorlix.ini" "$out/before-cancel.ini" || fail "Cancel changed the settings file"
# What Cancel dropped is not in memory either: OK now writes what the last OK wrote.
menu "Program options"
click_on OK
wait_until 10 gone "Program options" || fail "OK did not close the Options dialog"
cmp "$prog/Vorlix.ini" "$out/before-cancel.ini" || fail "Cancel changed the settings in memory"
log "Cancel changed nothing"

# 4. The page commands, by the menu and by the About box's links.
pogo="[https://www.pogo.com/games/crossword-cove]"
website="[https://crosswordnimbo.example]"
contact="[https://crosswordnimbo.example/contact-support.php]"
check_opened() {
  wait_until 10 lines_at_least "$opened" "$1" || fail "$2 opened nothing"
  [ "$(sed -n "${1}p" "$opened")" = "$3" ] || fail "$2 opened $(sed -n "${1}p" "$opened"), not $3"
}
n=0
while IFS='|' read -r label expected_args; do
  n=$((n + 1))
  menu "$label"
  check_opened "$n" "$label" "$expected_args"
done <<EOF
Pogo|$pogo
Website|$website
Request a feature|$contact
Instructions|[$prog/instructions.html]
EOF
menu "About Crossword Nimbo"
wait_until 10 exists "About Crossword Nimbo" || fail "the About box did not open"
shot about
click_on "Website link"
check_opened $((n + 1)) "the About box's website link" "$website"
click_on "Contact link"
check_opened $((n + 2)) "the About box's contact link" "$contact"
click_on OK
wait_until 10 gone "About Crossword Nimbo" || fail "OK did not close the About box"
log "every page command went to the opener"

# 5. A bug report, saved beside the program; the monitor leaves the game alone meanwhile.
menu "Submit a bug report"
report=$(xdotool search --sync --classname "^libBRDlg$" | head -n 1)
[ "$(xdotool getwindowname "$report")" = "Send Bug Report" ] || fail "the report window is not titled Send Bug Report"
click_on "Send"
[ -z "$(ls -d "$prog"/BugReport-* 2>/dev/null)" ] || fail "an empty report was saved"
click_on "Report text"
xdotool type --delay 20 "The hint was wrong."
click_on "Send"
wait_until 10 report_saved || fail "no report was saved"
folder=$(ls -d "$prog"/BugReport-* | head -n 1)
[ "$(cat "$folder/report.txt")" = "The hint was wrong." ] || fail "the report says '$(cat "$folder/report.txt")'"
grep -q "asked from: hlpmenu" "$folder/version.txt" || fail "the report does not say where it was asked for"
shot report-sent
click_on "Close"
wait_until 10 gone "Send Bug Report" || fail "Close did not close the report window"
log "a bug report was saved in $(basename "$folder")"

# 6. No tray host here: with "Minimize to tray" on, minimising iconifies the window and keeps it.
xdotool windowminimize "$main"
sleep 1
xprop -id "$main" WM_STATE | grep -q "Iconic" || fail "the window is not iconified after minimising"
xwininfo -id "$main" | grep -q "IsUnMapped" || fail "the minimised window is still on the screen"
xprop -root _NET_CLIENT_LIST | grep -q "$(printf '0x%x' "$main")" || fail "the minimised window left the window list"
xdotool windowactivate "$main" 2>/dev/null || true
on_screen() {
  geometry "$main"
  xwininfo -id "$main" | grep -q IsViewable && [ "$Y" -lt 1024 ]
}
wait_until 10 on_screen || fail "the window did not come back"
log "without a tray host the window was iconified"

# 7. With a tray: minimising puts the window in it; the icon's click and its menu bring it back.
trayer --edge bottom --align right --widthtype request --height 24 >"$out/trayer.log" 2>&1 &
tray_pid=$!
tray_up() { test -n "$(xdotool search --classname "^panel$" 2>/dev/null)"; }
wait_until 20 tray_up || fail "the tray did not start"
sleep 1
icon_shown() { test -n "$(xdotool search --classname "^crossword-nimbo-tray$" 2>/dev/null)"; }
in_tray() {
  icon_shown && ! xprop -root _NET_CLIENT_LIST | grep -q "$(printf '0x%x' "$main")" &&
    xwininfo -id "$main" | grep -q IsUnMapped
}
back() { on_screen && ! icon_shown; }
click_icon() {
  geometry "$(xdotool search --classname "^crossword-nimbo-tray$" | head -n 1)"
  [ "$W" -ge 16 ] && [ "$H" -ge 16 ] || fail "the tray shows the icon at ${W}x${H} pixels"
  xdotool mousemove $((X + W / 2)) $((Y + H / 2)) click "$1"
  sleep 0.3
}
xdotool windowminimize "$main"
wait_until 10 in_tray || fail "minimised with a tray, the window did not go to the tray"
shot in-tray
click_icon 3
click_on "menu: Options"
wait_until 10 exists "Program options" || fail "the tray menu's Options did not open the dialog"
click_on Cancel
wait_until 10 gone "Program options" || fail "Cancel did not close the Options dialog the tray menu opened"
click_icon 3
click_on "menu: Restore"
wait_until 10 back || fail "the tray menu's Restore did not bring the window back"
xdotool windowminimize "$main"
wait_until 10 in_tray || fail "minimised again, the window did not go to the tray"
click_icon 1
wait_until 10 back || fail "a click on the tray icon did not bring the window back"
wait_until 10 active_is "$main" ||
  fail "a click on the tray icon did not bring the window to the front"
log "the tray icon and its menu brought the window back"

# 8. Exit ends the program.
menu "Exit"
wait_until 10 ended "$program_pid" || fail "Exit did not end the program"
wait "$program_pid" || fail "the program ended with status $?"
echo "ok: menus in $(($(date +%s) - started)) s"
