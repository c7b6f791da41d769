#!/usr/bin/env bash
# The Windows program as a user gets it: the release zip unpacked into a fresh Wine prefix, run
# beside NimboPractice.exe with data from a loopback server, driven by real X clicks. One run
# checks the start-up (title, size, button places and faces, status line, the skin, buttons
# disabled until the update check ends), AutoPlay (STOP face, three puzzles solved, STOP
# stops), Collapse and Expand, the tray (minimise, Restore and Exit from the tray menu), the
# menu commands that open dialogs, then short starts at 120 and 144 dots per inch. Pictures go
# to OUT_DIR.
#
#   app.sh BUILD_DIR NimboPractice.exe app_probe.exe NIMBO_TOOL OUT_DIR PREFIX
# It packages the build, then runs itself through wine_run.sh with PREFIX made anew.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
package_then_rerun "$1" "$4" "$5" "$6" "$0" "$@"
practice_exe=$2 probe_exe=$3 tool=$4 out=$5
mkdir -p "$out"
out=$(cd "$out" && pwd)
exec > >(tee "$out/driver.log") 2>&1
counters="$out/counters.txt"
started=$(date +%s)

on_fail() { shot failure; }
face() { probe face "$exe_win" "$1" "$2"; }

# The package, unpacked as a user would.
python3 -m zipfile -e "$zip" "$out/install"
install=$(echo "$out"/install/*/)
install=${install%/}
exe="$install/CrosswordNimbo.exe"
exe_win=$(winpath "$exe")
for f in CrosswordNimbo.exe Davovozo.dll Vorlix.wav instructions.html readme.txt version.current.dat questions.txt \
  mps.txt Practice/NimboPractice.exe; do
  [ -f "$install/$f" ] || fail "the package has no $f"
done

# Per-monitor DPI awareness: the released program, and the practice game standing in for a browser,
# start with a manifest that declares it, in a form Windows reads (a malformed manifest stops a
# program from starting at all; a wrong namespace is silently ignored).
for program in "$exe" "$practice_exe"; do
  probe manifest "$(winpath "$program")" >"$out/manifest.xml" || fail "$(basename "$program") carries no manifest"
  python3 - "$out/manifest.xml" <<'PY' || fail "the manifest of $(basename "$program") does not declare per-monitor awareness"
import sys
import xml.etree.ElementTree as ET
v3 = "{urn:schemas-microsoft-com:asm.v3}"
settings = ET.parse(sys.argv[1]).getroot().find(f"{v3}application/{v3}windowsSettings")
aware = settings.find("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware")
awareness = settings.find("{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness")
assert aware.text.strip().lower() == "true/pm", aware.text
assert [part.strip() for part in awareness.text.split(",")] == ["PerMonitorV2", "PerMonitor"], awareness.text
PY
done
log "both programs declare per-monitor DPI awareness"

# The data files, served slowly at first so that the update check is seen under way, at a
# version newer than the package's, so that they are fetched.
serve_practice_data "$tool" "$out" 10 1.2

# The user's settings: fast play, the tray on, always on top; and where the data comes from.
printf '[SPEED]\r\nPlaySpeed:=1\r\n[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=1\r\nAlwaysOnTop:=1\r\n[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n[SOUND]\r\nPlaySoundOnStart2:=1\r\nSoundFile:=Vorlix.wav\r\n[UPDATE]\r\nServerBase:=http://127.0.0.1:%s\r\n' \
  "$port" >"$install/Vorlix.ini"

"$NIMBO_WINE" "$practice_exe" "$(winpath "$counters")" --at 250,30 &
practice=$!
wait_until 60 test -f "$counters" || true
[ -f "$counters" ] || fail "the practice game did not start"

"$NIMBO_WINE" "$exe" >"$out/program.log" 2>&1 &
program=$!
eventually probe info || fail "the main window did not appear"
log "started"

# Start-up, while the update check waits for the server. One look, read many times.
info=$(probe info)
look() { echo "$info" | sed -n "s/^$* //p"; }
[ "$(look title)" = "Crossword Nimbo 4.4 - Pogo version" ] || fail "title '$(look title)'"
read -r _ _ cw ch < <(look client)
[ "$cw $ch" = "227 328" ] || fail "client area $cw x $ch at 96 dots per inch, want the skin's 227 x 328"
log "window $(look size) (client 227 x 328)"
declare -A place=([1004]="7 226 98 38" [1005]="7 264 98 38" [1003]="117 226 98 38" [1006]="117 264 98 38"
  [1009]="8 11 220 180")
for id in 1003 1004 1005 1006 1009; do
  read -r l t w h _ < <(look control "$id")
  [ "$l $t $w $h" = "${place[$id]}" ] || fail "control $id at $l $t $w $h, want ${place[$id]}"
done
[ "$(look topmost)" = 1 ] || fail "AlwaysOnTop is set but the window is not topmost"
grep -q "crosswordcove_hd.mps.txt" "$out/server.log" && fail "the update ended before the start-up was seen"
for id in 1003 1004 1005 1006; do
  look control "$id" | grep -q "enabled 0" || fail "button $id is enabled during the update check"
done
face 1003 164 || fail "AutoPlay does not show its disabled face"
face 1006 160 || fail "Collapse does not show its disabled face"
probe status "$exe_win" 2 "Games: 0" || fail "status line 2 is not 'Games: 0'"
probe skin "$exe_win" 0 || fail "the window does not show the skin"
grep -q "crosswordcove_hd.mps.txt" "$out/server.log" && fail "the update ended before the start-up was seen"
shot starting

# The update check ends: the buttons come on.
eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^control 1003 .*enabled 1'" ||
  fail "the buttons stayed disabled after the update"
grep -q "crosswordcove_hd.mps.txt" "$out/server.log" || fail "the buttons came on before the data was fetched"
for pair in "1003 150" "1004 147" "1005 144" "1006 138"; do
  eventually face $pair || fail "button ${pair% *} does not show its normal face ${pair#* }"
done
log "update done, buttons enabled"
eventually probe status "$exe_win" 0 "Monitoring game..." || fail "status line 0 does not say 'Monitoring game...'"
shot expanded

# Hover: the pointer on Show Hint lights it, off it the normal face returns.
read -r hx hy < <(centre 1004)
xdotool mousemove "$hx" "$hy"
eventually face 1004 148 || fail "Show Hint does not show its hover face under the pointer"
xdotool mousemove 700 700
eventually face 1004 147 || fail "Show Hint keeps its hover face after the pointer left"

# AutoPlay by a real click: STOP shows and the game is played.
read -r ax ay < <(centre 1003)
before_clicks=$(counter clicks)
click "$ax" "$ay"
eventually face 1003 153 || fail "the AutoPlay button does not show STOP after the click"
clicked_since() { [ "$(counter clicks)" -gt "$1" ]; }
wait_until 60 clicked_since "$before_clicks" || true
[ "$(counter clicks)" -gt "$before_clicks" ] || fail "auto-play did not start"
log "auto-play started"
shot autoplaying
deadline=$((started + ${NIMBO_PLAY_LIMIT_S:-400}))
while [ "$(counter puzzles_solved)" -lt 3 ]; do
  [ "$(counter words_wrong)" -eq 0 ] || fail "a word was typed wrong"
  [ "$(date +%s)" -lt "$deadline" ] || fail "3 puzzles were not solved in time"
  sleep 0.5
done
log "3 puzzles solved, words right $(counter words_right)"
shot autoplaying_solved

# STOP by a real click: the AUTOPLAY face comes back and play stops. A new set of faces starts
# without hover until the pointer moves again.
click "$ax" "$ay"
eventually face 1003 150 || fail "the button does not show AUTOPLAY after STOP"
# A step under way when STOP came may still type its word.
sleep 3
before="$(counter clicks) $(counter letters_typed)"
sleep 4
after="$(counter clicks) $(counter letters_typed)"
[ "$before" = "$after" ] || fail "auto-play went on after STOP ($before, then $after)"
log "STOP stopped auto-play"

# Collapse, then Expand: the same geometry as before, exactly.
expanded=$(probe info | grep -E '^(window|size|client|control) ')
read -r x y < <(centre 1006)
click "$x" "$y"
eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^control 1009 .*visible 0'" ||
  fail "the display is still shown after Collapse"
read -r _ _ cw ch < <(fact client)
[ "$ch" = $((328 - 232)) ] || fail "collapsed client height $ch, want 96"
read -r l t _ < <(fact control 1006)
[ "$l $t" = "117 32" ] || fail "collapsed, Collapse is at $l $t, want 117 32"
eventually face 1006 141 || fail "the button does not show EXPAND when collapsed"
fact control 1004 | grep -q "enabled 0" || fail "Show Hint is enabled while collapsed"
probe skin "$exe_win" 232 || fail "collapsed, the window does not show the skin from row 232"
shot collapsed
read -r x y < <(centre 1006)
click "$x" "$y"
eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^control 1009 .*visible 1'" ||
  fail "the display is not shown after Expand"
now=$(probe info | grep -E '^(window|size|client|control) ')
[ "$now" = "$expanded" ] || fail "Expand did not restore the geometry: $(diff <(echo "$expanded") <(echo "$now"))"
log "collapse and expand restore the geometry"

# The menu commands that open dialogs, as the menu bar sends them.
menu_command() { probe post 0x111 "$1" 0; } # WM_COMMAND
gone() { ! probe find "$1" "$2"; }
menu_command 32774 # About Crossword Nimbo
eventually probe find "#32770" "About Crossword Nimbo" || fail "About did not open the About box"
probe click "About Crossword Nimbo" 1
eventually gone "#32770" "About Crossword Nimbo" || fail "the About box did not close with OK"
log "About opens the About box"
menu_command 32771 # Program options: clear "Always on top", then OK
eventually probe find "#32770" "Program options" || fail "Program options did not open the Options dialog"
probe checked "Program options" 1043 | grep -q "checked 1" || fail "the Options dialog does not show Always on top"
probe click "Program options" 1043
eventually bash -c "'$NIMBO_WINE' '$probe_exe' checked 'Program options' 1043 | grep -q 'checked 0'" ||
  fail "Always on top could not be cleared"
probe click "Program options" 1
eventually gone "#32770" "Program options" || fail "the Options dialog did not close with OK"
tr -d '\r' <"$install/Vorlix.ini" | grep -q "^AlwaysOnTop:=0" || fail "OK did not write AlwaysOnTop:=0"
eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^topmost 0'" ||
  fail "after OK with Always on top cleared the window is still topmost"
log "Program options: OK reloads the settings, the window is no longer topmost"
menu_command 32777 # Submit a bug report
eventually probe find libBRDlg "Send Bug Report" || fail "the bug report window did not open"
probe click "Send Bug Report" 2 # Cancel
eventually gone libBRDlg "Send Bug Report" || fail "the bug report window did not close with Cancel"
eventually probe status "$exe_win" 3 " " || fail "status line 3 is not blank after the bug report"
log "the bug report window opens from the Help menu and closes"

# The tray: minimised with MinimizeToTray on, the window hides and the icon shows.
xdotool mousemove 700 700
minimize() {
  probe post 0x112 0xF020 0 # WM_SYSCOMMAND, SC_MINIMIZE
  eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^tray 1'" || fail "no tray icon after minimise"
  fact visible | grep -q 0 || fail "the window is still visible in the tray"
}
# The tray menu as the shell's callback opens it (a right click on the icon), then one item.
tray_menu() {
  probe post 0x419 1 0x204 # the tray callback, WM_RBUTTONDOWN
  eventually probe menu >/dev/null || fail "the tray menu did not open"
  read -r _ ml mt mr mb < <(probe menu)
  if [ "$1" = first ]; then click $((ml + 20)) $((mt + 10)); else click $((ml + 20)) $((mb - 10)); fi
}
minimize
log "minimised to the tray"
tray_menu first # Restore
eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^visible 1'" || fail "Restore did not show the window"
eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^tray 0'" || fail "Restore left the tray icon"
log "Restore brought it back"

# A second start while the first sits in the tray: the first window comes back to the front, and
# the second start ends without a window of its own.
minimize
"$NIMBO_WINE" "$exe" >>"$out/program.log" 2>&1 &
second=$!
wait_until 60 ended "$second" || fail "the second start did not end"
eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^visible 1'" ||
  fail "the second start did not bring the first window back"
info=$(probe info)
for want in "tray 0" "foreground 1" "main_windows 1" "processes 1"; do
  look "${want% *}" | grep -qx "${want#* }" || fail "after the second start: ${want% *} $(look "${want% *}"), want ${want#* }"
done
ended "$program" && fail "the first program ended at the second start"
log "a second start brought the first window to the front and ended"

hwnd=$(fact hwnd)
minimize
tray_menu last # Exit
wait_until 60 ended "$program" || true
kill -0 "$program" 2>/dev/null && fail "Exit from the tray menu did not end the program"
wait "$program" || fail "the program ended with status $?"
probe tray "$hwnd" | grep -q "^tray 0" || fail "the tray icon stayed after Exit"
log "Exit removed the icon and ended the program"

# The sizing rule at 120 and 144 dots per inch, each start closed while it fetches a new version's
# question file: at 120 the file trickles in and the close box's message closes the program, at
# 144 the server does not answer and Alt+F4 closes it. Either way the program is gone within two
# seconds, and the data files and the marker are as they were, with no partial file left.
data_state() { (cd "$install" && md5sum questions.txt mps.txt version.current.dat); }
questions_asked() { grep -c "GET /appdata/crosswordcove_hd.questions.txt\|stalling /appdata/crosswordcove_hd.questions.txt" "$out/server.log" || true; }
# Closes the program with `close...` and says how many milliseconds it took to end.
close_timed() {
  "$@" || fail "could not close the program with $*"
  local closed=$(date +%s%N)
  while ! ended "$program" && [ $(($(date +%s%N) - closed)) -lt 30000000000 ]; do sleep 0.05; done
  took_ms=$((($(date +%s%N) - closed) / 1000000))
}
for pair in "120 233 387" "144 233 396"; do
  read -r dpi want_w want_h <<<"$pair"
  "$NIMBO_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  printf '9.9' >"$out/server/appdata/crosswordcove_hd.version.dat"
  if [ "$dpi" = 120 ]; then echo questions >"$out/slow"; else echo questions >"$out/stall"; fi
  before_data=$(data_state)
  asked_before=$(questions_asked)
  "$NIMBO_WINE" "$exe" >>"$out/program.log" 2>&1 &
  program=$!
  eventually probe info >/dev/null || fail "the program did not start at $dpi dots per inch"
  eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^size $want_w $want_h'" ||
    fail "at $dpi dots per inch the window is $(fact size), want $want_w $want_h"
  read -r l t w h _ < <(fact control 1009)
  [ "$l $t $w $h" = "8 11 220 180" ] || fail "at $dpi dots per inch the display is at $l $t $w $h"
  shot "expanded_${dpi}dpi"
  asked() { [ "$(questions_asked)" -gt "$asked_before" ]; }
  wait_until 60 asked || fail "the new question file was not asked for"
  if [ "$dpi" = 120 ]; then
    close_timed probe post 0x10 0 0 # WM_CLOSE, the close box's message
  else
    close_timed xdotool key alt+F4
  fi
  ended "$program" || fail "closed during a download, the program still runs after $took_ms ms"
  [ "$took_ms" -le 2000 ] || fail "closed during a download, the program took $took_ms ms to end"
  [ "$(data_state)" = "$before_data" ] || fail "closing during a download changed the data:
$(diff <(echo "$before_data") <(data_state))"
  compgen -G "$install/*.part" >/dev/null && fail "closing during a download left $(ls "$install"/*.part)"
  rm -f "$out/slow" "$out/stall"
  log "$dpi dots per inch: window $want_w x $want_h; closed during a download, gone in $took_ms ms"
done
"$NIMBO_WINE" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true

# Never play blind behind its own window. Put over the game (the page spans 258..1106 x 110..710)
# and pressed Show Hint, the program moves off it and says so. Started with the game at 210,30, it
# opens over the game's left edge, where the screen has no room beside the game: it says to move
# the window and stays.
sed -i 's/^AlwaysOnTop:=0/AlwaysOnTop:=1/' "$install/Vorlix.ini"
"$NIMBO_WINE" "$exe" >>"$out/program.log" 2>&1 &
program=$!
eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^control 1004 .*enabled 1'" || fail "the program did not start again"
probe move 400 250 || fail "the window could not be put over the game"
eventually probe status "$exe_win" 0 "Monitoring game..." || fail "the game under the window was not found"
read -r hx hy < <(centre 1004)
click "$hx" "$hy"
eventually probe notice "Moved this window off the game" || fail "no notice after the move"
read -r l t r b < <(fact window)
[ "$r" -le 258 ] || [ "$l" -ge 1106 ] || [ "$b" -le 110 ] || [ "$t" -ge 710 ] ||
  fail "the window at $l $t $r $b still covers the game's page"
shot moved_off_the_game
log "over the game, Show Hint moved the window to $l $t"

probe post 0x10 0 0
wait_until 60 ended "$program" || fail "the program did not close"
kill "$practice" 2>/dev/null
wait "$practice" 2>/dev/null || true
"$NIMBO_WINE" "$practice_exe" "$(winpath "$out/counters_210.txt")" --at 210,30 &
practice=$!
wait_until 60 test -f "$out/counters_210.txt" || fail "the practice game did not start at 210,30"
"$NIMBO_WINE" "$exe" >>"$out/program.log" 2>&1 &
program=$!
eventually bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^control 1004 .*enabled 1'" || fail "the program did not start again"
eventually probe status "$exe_win" 0 "Monitoring game..." || fail "the game at 210,30 was not found"
read -r before < <(fact window)
read -r hx hy < <(centre 1004)
click "$hx" "$hy"
eventually probe notice "Move this window off the game" || fail "no notice where there is no room"
[ "$(fact window)" = "$before" ] || fail "the window moved to $(fact window) where there is no room"
shot no_room_beside_the_game
log "with no room beside the game, Show Hint says to move the window"
probe post 0x10 0 0
wait_until 60 ended "$program" || fail "the program did not close"
echo "ok: $(($(date +%s) - started)) s"
