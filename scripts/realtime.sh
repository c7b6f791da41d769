#!/usr/bin/env bash
# The program's cost at real time, as a user runs it: the release zip unpacked into a Wine
# prefix beside the shipped practice game, on a virtual X display. Two phases of N seconds each:
#   searching  the program alone, no game window to find;
#   autoplay   the practice game started, AutoPlay pressed by a real X click.
# For each phase it prints the CPU share of one core (from /proc/PID/stat, user + system) and the
# peak resident memory (VmHWM) of the program, and of the practice game beside it, with the
# goals, then the program's own account of its steps over the whole run (both phases, start-up
# and close included), which it writes when it closes.
#
#   scripts/realtime.sh [--speed S] [--seconds N] [--build DIR] [--nimbo NIMBO] [--out DIR] [--zip ZIP]
#
# S is the PlaySpeed setting (3, the default, when not given); N is 60 by default; DIR the
# Windows build folder (build-win64, configured and built when missing); NIMBO the native tool
# (build/nimbo, built when missing); OUT where the zip, logs and pictures go
# (DIR/realtime). With ZIP it measures that release zip (one kept from an earlier build, say) in
# place of packaging the build. Not part of the test command: it takes a few minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
speed=3 seconds=60 build="$root/build-win64" nimbo="$root/build/nimbo" out="" zip=""
while (($#)); do
  case "$1" in
    --speed) speed=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --nimbo) nimbo=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --zip) zip=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2 ;;
    --in-wine) shift; break ;;
    *) echo "usage: scripts/realtime.sh [--speed S] [--seconds N] [--build DIR] [--nimbo NIMBO] [--out DIR] [--zip ZIP]" >&2
       exit 2 ;;
  esac
done

if [ -z "${NIMBO_WINE:-}" ]; then
  [[ "$speed" =~ ^([1-9]|10)$ ]] || { echo "realtime.sh: the speed is 1 to 10" >&2; exit 2; }
  [[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "realtime.sh: the seconds are a whole number above 0" >&2; exit 2; }
  if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset win64 >/dev/null)
  fi
  cmake --build "$build" -j2 --target CrosswordNimbo Davovozo NimboPractice app_probe >/dev/null
  if [ ! -x "$nimbo" ]; then
    [ -f "$root/build/CMakeCache.txt" ] || (cd "$root" && cmake --preset default >/dev/null)
    cmake --build "$root/build" -j2 --target nimbo >/dev/null
    nimbo="$root/build/nimbo"
  fi
  out=${out:-$build/realtime}
  rm -rf "$out"
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  if [ -n "$zip" ]; then
    cp "$zip" "$out/release.zip"
  else
    bash "$root/scripts/package.sh" --build "$build" --nimbo "$nimbo" --out "$out/release.zip" >/dev/null
  fi
  exec bash "$root/scripts/wine_run.sh" --prefix "$build/wineprefix-realtime" \
    bash "$0" --speed "$speed" --seconds "$seconds" --build "$build" --out "$out" --in-wine
fi

# Under Wine from here on, on a display of our own.
. "$root/tests/wine/common.sh"
probe_exe="$build/app_probe.exe"
started=$(date +%s)
counters="$out/counters.txt"
exec > >(tee "$out/realtime.log") 2>&1

rm -rf "$out/unpacked"
python3 -m zipfile -e "$out/release.zip" "$out/unpacked"
install="$out/unpacked/CrosswordNimbo-4.4"
# No server answers here: the update check fails at once, as on a machine without a network.
closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '[SPEED]\r\nPlaySpeed:=%s\r\n[UPDATE]\r\nServerBase:=http://127.0.0.1:%s\r\n' "$speed" "$closed" \
  >"$install/Vorlix.ini"

ticks_per_s=$(getconf CLK_TCK)
# User and system time of a process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak_kb() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status"; }
# Percent of one core from two tick counts over `seconds`, to two decimals.
share() { awk -v d="$(($2 - $1))" -v t="$ticks_per_s" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / (t * s) }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
# The Wine process running an .exe: the loader keeps its process id when it becomes the program.
is_running() { grep -qa "$2" "/proc/$1/cmdline" 2>/dev/null; }

# A program from before the account ignores the switch.
"$NIMBO_WINE" "$install/CrosswordNimbo.exe" --account "$(winpath "$install/account.txt")" >"$out/program.log" 2>&1 &
program=$!
eventually probe info >/dev/null || fail "the main window did not appear"
wait_until 120 bash -c "'$NIMBO_WINE' '$probe_exe' info | grep -q '^control 1003 .*enabled 1'" ||
  fail "the buttons stayed disabled: the update check did not end"
is_running "$program" CrosswordNimbo.exe || fail "process $program is not the program"
log "the program is up (process $program); searching for ${seconds} s"
sleep 5 # start-up's own work settles
p0=$(cpu_ticks "$program")
sleep "$seconds"
p1=$(cpu_ticks "$program")
searching_share=$(share "$p0" "$p1")
searching_peak=$(peak_kb "$program")

"$NIMBO_WINE" "$install/Practice/NimboPractice.exe" "$(winpath "$counters")" >"$out/practice.log" 2>&1 &
practice=$!
wait_until 60 test -f "$counters" || fail "the practice game did not start"
is_running "$practice" NimboPractice.exe || fail "process $practice is not the practice game"
# The program prepares a newly found browser (zoom reset, page fitted) only while it watches; a
# game whose page was never fitted cannot be located behind the break overlay, so AutoPlay waits
# for the preparation.
zoom_reset() { [ "$(counter zoom_resets)" -gt 0 ]; }
wait_until 60 zoom_reset || log "the program did not reset the practice game's zoom"
sleep 3
# AutoPlay by a real click, again when a click went astray (the practice window took the front
# meanwhile): playing shows as the game's first click.
clicked_since() { [ "$(counter clicks)" -gt "$1" ]; }
clicks=$(counter clicks)
for _ in 1 2 3; do
  read -r ax ay < <(centre 1003)
  click "$ax" "$ay"
  wait_until 30 clicked_since "$clicks" && break
done
clicked_since "$clicks" || fail "auto-play did not start"
log "auto-play started; measuring ${seconds} s"
p0=$(cpu_ticks "$program") g0=$(cpu_ticks "$practice") solved0=$(counter puzzles_solved)
sleep "$seconds"
p1=$(cpu_ticks "$program") g1=$(cpu_ticks "$practice") solved1=$(counter puzzles_solved)
playing_share=$(share "$p0" "$p1")
practice_share=$(share "$g0" "$g1")
playing_peak=$(peak_kb "$program")
practice_peak=$(peak_kb "$practice")
import -window root "$out/autoplay.png" 2>/dev/null || true

probe post 0x10 0 0 >/dev/null # WM_CLOSE
wait_until 60 ended "$program" || log "the program did not end when closed"

# Goals: a third of the 2.47 % measured before the waits slept and the capture was kept, and no
# more than the practice game's own share; 0.5 % while searching. The peak here is the whole Wine
# process's, most of it Wine's own, beside a small practice database: the goal of a heap peak of at
# most 1.3 times a 50 MB database is scripts/bench.sh's (BM_Load), so this prints the figures only.
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g ? "met" : "NOT MET") }'; }
playing_goal=$(awk -v p="$practice_share" 'BEGIN { g = 0.82; if (p < g) g = p; printf "%.2f", g }')
database_kb=$(($(stat -c %s "$install/questions.txt" 2>/dev/null || echo 0) / 1024))
echo
echo "realtime: PlaySpeed $speed, $seconds s a phase, $((solved1 - solved0)) puzzles solved while measured," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %-20s %12s %10s   %s\n' phase process "CPU % 1 core" "peak MB" goal
printf '%-10s %-20s %12s %10s   %s\n' searching CrosswordNimbo.exe "$searching_share" "$(mb "$searching_peak")" \
  "CPU <= 0.50: $(verdict "$searching_share" 0.5)"
printf '%-10s %-20s %12s %10s   %s\n' autoplay CrosswordNimbo.exe "$playing_share" "$(mb "$playing_peak")" \
  "CPU <= $playing_goal (0.82, and the practice game's): $(verdict "$playing_share" "$playing_goal")"
printf '%-10s %-20s %12s %10s\n' autoplay NimboPractice.exe "$practice_share" "$(mb "$practice_peak")"
echo "peak of the program: $(mb "$playing_peak") MB resident, $(mb "$searching_peak") MB of it before the game" \
  "was found; questions.txt is $(mb "$database_kb") MB (the peak over a 50 MB database: scripts/bench.sh)"
if [ -s "$install/account.txt" ]; then
  echo
  echo "the program's account of its steps (the whole run: start-up, both phases, close):"
  tr -d '\r' <"$install/account.txt"
fi
