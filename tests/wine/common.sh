# shellcheck shell=bash
# Helpers the Wine test drivers share; sourced, not run. The driver sets `started` (the clock its
# log lines count from) and, where the practice game keeps its counter file, `counters`. It may
# define `on_fail`, which fail runs last, to keep pictures or logs of what went wrong; whatever it
# returns, fail exits 1.

log() { echo "[$(($(date +%s) - started)) s] $*"; }
fail() {
  log "FAIL: $*"
  [ -f "${counters:-}" ] && tr -d '\r' <"$counters" | sed 's/^/  /'
  if declare -F on_fail >/dev/null; then on_fail || true; fi
  exit 1
}
# Polls a check until it passes or LIMIT_S seconds of wall time went by, then runs it once more
# so that a last failure speaks. The limits are wall time, not a count of tries: on a busy machine
# each try of a Wine command can take seconds.
#   wait_until LIMIT_S command [args...]
wait_until() {
  local limit=$1 deadline
  shift
  deadline=$(($(date +%s) + limit))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  "$@"
}
# For a driver of the release: outside Wine, packages BUILD_DIR (with NIMBO_TOOL) into
# OUT_DIR/CrosswordNimbo-4.4-win64.zip and runs the driver again through wine_run.sh with PREFIX
# made anew; under Wine (NIMBO_WINE set) it returns at once. Sets `zip` either way.
#   package_then_rerun BUILD_DIR NIMBO_TOOL OUT_DIR PREFIX DRIVER [ARGS...]
package_then_rerun() {
  local build=$1 tool=$2 dir=$3 prefix=$4 scripts
  shift 4
  zip="$dir/CrosswordNimbo-4.4-win64.zip"
  [ -z "${NIMBO_WINE:-}" ] || return 0
  scripts="$(dirname "${BASH_SOURCE[0]}")/../../scripts"
  rm -rf "$dir" "$prefix"
  mkdir -p "$dir"
  bash "$scripts/package.sh" --build "$build" --nimbo "$tool" --out "$zip" >/dev/null
  exec bash "$scripts/wine_run.sh" --prefix "$prefix" bash "$@"
}
# Wine's drive Z: is the root of the Unix file system.
winpath() { echo "Z:${1//\//\\}"; }
# A counter of the practice game, 0 before it has written any.
counter() {
  [ -f "$counters" ] || { echo 0; return; }
  local v
  v=$(tr -d '\r' <"$counters" | sed -n "s/^$1=//p")
  echo "${v:-0}"
}

# Serves the practice game's data files on loopback, laid out by `nimbo publish` as the maker's
# server names them, from DIR/server (log in DIR/server.log), and sets `port`. With DELAY_S the
# first request for a version marker waits that long, so that a test sees the update check under
# way; with VERSION the marker says that version in place of the practice data's own. While the
# file DIR/slow names part of a path, a file whose path holds it trickles out, 512 bytes every
# quarter of a second, so that a test sees a download under way; while DIR/stall does, such a
# request gets no answer for a minute (its arrival is logged as "stalling PATH").
#   serve_practice_data NIMBO_TOOL DIR [DELAY_S [VERSION]]
serve_practice_data() {
  local tool=$1 dir=$2 delay_s=${3:-0} version=${4:-}
  "$tool" practice data "$dir/data" >/dev/null
  "$tool" publish "$dir/data" "$dir/server" ${version:+--version "$version"} >/dev/null ||
    fail "nimbo publish refused the practice data"
  python3 -u - "$dir/server" "$delay_s" "$dir/slow" "$dir/stall" >"$dir/server.log" 2>&1 <<'PY' &
import functools, http.server, os, sys, time
delay_s = float(sys.argv[2])
slowed = []
def named_in(control, path):
    try:
        with open(control) as f:
            part = f.read().strip()
    except OSError:
        return False
    return part != "" and part in path
def trickled(path):
    return named_in(sys.argv[3], path)
class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if delay_s > 0 and "version" in self.path and not slowed:
            slowed.append(self.path)
            time.sleep(delay_s)
        if named_in(sys.argv[4], self.path):
            self.log_message("stalling %s", self.path)
            time.sleep(60)
        if not trickled(self.path):
            return super().do_GET()
        with open(os.path.join(sys.argv[1], self.path.lstrip("/")), "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            for at in range(0, len(body), 512):
                self.wfile.write(body[at:at + 512])
                self.wfile.flush()
                time.sleep(0.25)
        except (BrokenPipeError, ConnectionResetError):
            self.log_message("client left %s", self.path)
handler = functools.partial(Handler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print("port", server.server_address[1], flush=True)
server.serve_forever()
PY
  port=""
  server_port() { port=$(sed -n 's/^port \([0-9]*\).*/\1/p' "$dir/server.log" | head -n 1); [ -n "$port" ]; }
  wait_until 60 server_port >/dev/null || true
  server_port
  [ -n "$port" ] || fail "the loopback server did not start"
}

# The Windows program's window, looked at from outside by app_probe.exe: the driver sets
# `probe_exe`, and `out` for the pictures.
probe() { "$NIMBO_WINE" "$probe_exe" "$@" | tr -d '\r'; }
# One fact of the probe's info, e.g. `fact size` or `fact control 1003`.
fact() { probe info | sed -n "s/^$* //p"; }
# Retries a check for up to a minute of wall time: on a busy machine each probe, a Wine process
# of its own, can take seconds to start.
eventually() { wait_until 60 "$@"; }
# The main window's client area, as OUT/NAME.png.
shot() {
  probe shot "$(winpath "$out/$1.bmp")" >/dev/null && convert "$out/$1.bmp" "$out/$1.png" &&
    rm -f "$out/$1.bmp" && log "picture: $out/$1.png"
}
# A real X click at a screen point.
click() { xdotool mousemove "$1" "$2" click 1; }
# The screen point at the middle of control `id` of the main window.
centre() {
  local cx cy l t w h
  read -r cx cy _ _ < <(fact client)
  read -r l t w h _ < <(fact control "$1")
  echo "$((cx + l + w / 2)) $((cy + t + h / 2))"
}
ended() { ! kill -0 "$1" 2>/dev/null; }
# Numbered pictures of the screen's top-left corner (the game and the program's window; the rest
# of the screen is empty) in OUT/shots, and the contact sheet of them, OUT/contact_sheet.png.
#   screen_shot WxH; contact_sheet CELL_WxH
shot_number=0
screen_shot() {
  shot_number=$((shot_number + 1))
  import -window root -crop "$1+0+0" +repage "$(printf '%s/shots/%03d.png' "$out" "$shot_number")" \
    2>/dev/null || true
}
contact_sheet() {
  ls "$out"/shots/*.png >/dev/null 2>&1 || return 0
  montage "$out"/shots/*.png -tile 4x -geometry "$1+4+4" -background '#303030' "$out/contact_sheet.png" &&
    log "contact sheet: $out/contact_sheet.png"
}
# What the program and the game showed when a play test failed, for the log: the AutoPlay
# button's face, status line 0, and what the program sees in the practice window cut from the
# screen (`nimbo scan`). Needs `probe_exe`, `tool` and `out`.
#   explain_play_failure PROGRAM_EXE_WINPATH DATA_DIR
explain_play_failure() {
  local exe=$1 data=$2 face text win X Y WIDTH HEIGHT
  for face in "153 STOP" "150 AUTOPLAY"; do
    probe face "$exe" 1003 "${face% *}" >/dev/null 2>&1 && log "the AutoPlay button shows ${face#* }"
  done
  for text in "Playing..." "Thinking..." "Monitoring game..." "Searching for game area" \
    "searching for game area" "Game Not Found"; do
    probe status "$exe" 0 "$text" >/dev/null 2>&1 && log "status line 0: $text"
  done
  win=$(xdotool search --name "Crossword Cove - Practice" 2>/dev/null | head -n 1)
  [ -n "$win" ] || { log "no practice window"; return 0; }
  eval "$(xdotool getwindowgeometry --shell "$win")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/game-window.png" 2>/dev/null || return 0
  log "the practice window as the program sees it ($out/game-window.png):"
  "$tool" scan "$out/game-window.png" --data "$data" 2>&1 | cut -c1-300 | sed 's/^/  /'
}
