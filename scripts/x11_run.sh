#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, with openbox as its window manager.
#
#   x11_run.sh [--size WxH] [--no-wm] command [args...]
#
# The server picks a free display (-displayfd); the command gets it in DISPLAY. On exit,
# whatever happened, every process this script started is ended, by id. Exits with the
# command's status, or 77 (skipped) when Xvfb or openbox is missing.
set -uo pipefail

size="1280x1024" wm=1
while (($#)); do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    --no-wm) wm=0; shift ;;
    *) break ;;
  esac
done
if (($# == 0)); then
  echo "usage: x11_run.sh [--size WxH] [--no-wm] command [args...]" >&2
  exit 2
fi
command -v Xvfb >/dev/null || { echo "SKIPPED: no Xvfb (scripts/deps.sh installs it)" >&2; exit 77; }
if ((wm)) && ! command -v openbox >/dev/null; then
  echo "SKIPPED: no openbox (scripts/deps.sh installs it)" >&2
  exit 77
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  for pid in "${pids[@]}" ${wm_pid:-} ${xvfb_pid:-}; do kill -TERM "$pid" 2>/dev/null; done
  sleep 0.2
  for pid in "${pids[@]}" ${wm_pid:-} ${xvfb_pid:-}; do kill -KILL "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT INT TERM

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
xvfb_pid=$!
read -r -t 30 number <"$work/displayfd" || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

if ((wm)); then
  # A configuration of our own, so the user's does not change what the tests see.
  mkdir -p "$work/config/openbox"
  cp /etc/xdg/openbox/rc.xml "$work/config/openbox/rc.xml" 2>/dev/null || true
  XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # openbox names itself on the root window before it manages windows: a window mapped just
  # then stays unmapped. Up once a probe window is managed (listed), and gone again.
  listed() { xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -q "window id # 0x"; }
  xlogo -geometry 16x16+0+0 &
  probe=$!
  for _ in $(seq 400); do listed && break; sleep 0.05; done
  kill "$probe" 2>/dev/null
  wait "$probe" 2>/dev/null
  for _ in $(seq 200); do listed || break; sleep 0.05; done
  listed && { cat "$work/openbox.log" >&2; echo "openbox does not manage windows" >&2; exit 1; }
fi

"$@" &
pids+=($!)
wait "${pids[0]}"
