#!/usr/bin/env bash
# Runs a Windows program (or a driver command) under Wine on a virtual X display of its own.
#
#   wine_run.sh [--prefix DIR] [--size WxH] program.exe [args...]
#   wine_run.sh [--prefix DIR] [--size WxH] command [args...]   (a driver: it gets DISPLAY,
#       WINEPREFIX and NIMBO_WINE, the wine loader, in its environment and starts what it needs)
#
# Installs what it needs from Debian when missing (wine64, xvfb, xdotool, xinput, imagemagick), starts
# Xvfb on a free display and a wineserver for a Wine prefix kept inside the build folder (made
# once, then reused), and on exit, whatever happened, ends every process it started, by id.
# Exits with the program's status, or 77 (skipped) when Wine cannot start here.
set -uo pipefail

prefix="" size="1280x1024"
while (($#)); do
  case "$1" in
    --prefix) prefix="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    *) break ;;
  esac
done
if (($# == 0)); then
  echo "usage: wine_run.sh [--prefix DIR] [--size WxH] program.exe|command [args...]" >&2
  exit 2
fi

skip() {
  echo "SKIPPED: Wine cannot start here: $*" >&2
  exit 77
}

# Debian's wine64 keeps its loader and server in /usr/lib/wine.
WINE_DIR=/usr/lib/wine
need=()
[ -x "$WINE_DIR/wine64" ] || need+=(wine64)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v xinput >/dev/null || need+=(xinput)
command -v convert >/dev/null || need+=(imagemagick)
if ((${#need[@]})); then
  echo "installing: ${need[*]}" >&2
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo -n"
  { $SUDO apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"; } >&2 ||
    skip "could not install ${need[*]}"
fi
[ -x "$WINE_DIR/wine64" ] || skip "no $WINE_DIR/wine64"
WINESERVER="$WINE_DIR/wineserver"
[ -x "$WINESERVER" ] || WINESERVER="$WINE_DIR/wineserver64"

first="$1"
if [ -z "$prefix" ]; then
  # The build folder is the one holding the program (or the current one for a driver).
  case "$first" in
    *.exe) prefix="$(cd "$(dirname "$first")" && pwd)/wineprefix" ;;
    *) prefix="$PWD/wineprefix" ;;
  esac
fi
mkdir -p "$prefix"
prefix="$(cd "$prefix" && pwd)"

work="$(mktemp -d)"
pids=()
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  # The program and its driver's children first (their process group), then the Wine
  # processes of the prefix through their server, then the server and the display.
  for pid in "${pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null; done
  if [ -n "${server_pid:-}" ]; then
    WINEPREFIX="$prefix" timeout 10 "$WINESERVER" -k 2>/dev/null
    kill -TERM "$server_pid" 2>/dev/null
  fi
  [ -n "${xvfb_pid:-}" ] && kill -TERM "$xvfb_pid" 2>/dev/null
  sleep 0.2
  for pid in "${pids[@]}" ${server_pid:-} ${xvfb_pid:-}; do kill -KILL "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number to the descriptor.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
[ -s "$work/display" ] || skip "Xvfb did not start: $(tail -n 3 "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

export WINEPREFIX="$prefix" WINEDEBUG="${WINEDEBUG:--all}" WINEARCH=win64
# No Mono or Gecko prompts while the prefix is made: the tests need neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export NIMBO_WINE="$WINE_DIR/wine64"

# One server for this run, in the foreground of its own process so that its id is ours.
"$WINESERVER" -f -p 2>"$work/wineserver.log" &
server_pid=$!

# The prefix is made once per build folder; concurrent runs wait for the first to finish it.
# There is no window manager on the display, so Wine manages no window itself: otherwise every
# top-level window it hides waits 2 s for a window manager's answer that never comes.
ready_mark="prefix 2: unmanaged windows"
(
  flock 9
  if [ "$(cat "$prefix/.nimbo-ready" 2>/dev/null)" != "$ready_mark" ]; then
    echo "making the Wine prefix $prefix (once)" >&2
    "$NIMBO_WINE" wineboot -i >"$work/wineboot.log" 2>&1 &&
      "$NIMBO_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$work/wineboot.log" 2>&1 &&
      echo "$ready_mark" >"$prefix/.nimbo-ready"
  fi
) 9>"$prefix.lock"
[ "$(cat "$prefix/.nimbo-ready" 2>/dev/null)" = "$ready_mark" ] ||
  skip "the Wine prefix could not be made: $(tail -n 5 "$work/wineboot.log")"

case "$first" in
  *.exe) setsid "$NIMBO_WINE" "$@" & ;;
  *) setsid "$@" & ;;
esac
pids+=($!)
wait "${pids[0]}"
