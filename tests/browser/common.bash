# Real browsers on a virtual display, for the browser tests and scripts/run.sh (sourced, not run).
# The sourcing script sets WORK, a scratch folder of its own; everything started here is stopped
# by browser_cleanup (trap it on EXIT). Nothing here is headless: the browsers open real windows
# under openbox, as on a user's desktop.
#
#   start_display [WxH]          Xvfb on a free display (DISPLAY is set) and openbox
#   start_serve NIMBO DIR        nimbo practice serve; sets PAGE_URL
#   start_browser NAME URL       chromium or firefox at URL, a fresh profile; sets BROWSER_WINDOW
#   start_program PROGRAM ARGS   crossword-nimbo in WORK; sets PROGRAM_WINDOW
#   page_counters                the counters the page last posted
#   wait_for_counters PATTERN    until they match the grep -E pattern (30 s)
#   zoom_to_125                  Ctrl+plus twice: the page at 125 %

BROWSER_PIDS=()
PAGE_TITLE="Crossword Cove - Practice"

browser_cleanup() {
  local pid
  for pid in "${BROWSER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${BROWSER_PIDS[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  BROWSER_PIDS=()
}

# Starts a program in the background and remembers it for browser_cleanup.
spawn() {
  "$@" &
  BROWSER_PIDS+=($!)
  # Out of the job table: Chromium ends on a trap of its own when told to stop, which bash would
  # report.
  disown $!
}

start_display() {
  local size=${1:-1280x1024}
  local number_file="$WORK/display"
  : >"$number_file"
  # -displayfd: the server picks a free display and writes its number when it is ready.
  Xvfb -displayfd 7 -screen 0 "${size}x24" -nolisten tcp -dpi 96 7>"$number_file" 2>"$WORK/xvfb.log" &
  BROWSER_PIDS+=($!)
  for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
  [ -s "$number_file" ] || { echo "Xvfb did not start: $(cat "$WORK/xvfb.log")"; return 1; }
  export DISPLAY=":$(head -n1 "$number_file")"
  spawn openbox --sm-disable >"$WORK/openbox.log" 2>&1
  # The window manager owns the screen once it has set its supporting-WM check property.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "openbox did not start: $(cat "$WORK/openbox.log")"
  return 1
}

start_serve() {
  local nimbo=$1 dir=$2
  spawn "$nimbo" practice serve --dir "$dir" >"$WORK/serve.out" 2>"$WORK/serve.err"
  for _ in $(seq 100); do
    PAGE_URL=$(head -n1 "$WORK/serve.out" 2>/dev/null)
    [ -n "$PAGE_URL" ] && return 0
    sleep 0.1
  done
  echo "nimbo practice serve printed no URL: $(cat "$WORK/serve.err")"
  return 1
}

# The browser's zoom to 125 % (Ctrl+plus twice, in steps of 110 and 125 %), as a user may have left it.
zoom_to_125() {
  xdotool key ctrl+plus
  sleep 0.3
  xdotool key ctrl+plus
  wait_for_counters '^zoom_percent=125$'
}

# crossword-nimbo, started in WORK (its settings and data files beside it), and its window, found
# by the title it shows; sets PROGRAM_WINDOW.
start_program() {
  local w
  pushd "$WORK" >/dev/null || return 1
  spawn "$@" >"$WORK/program.log" 2>&1
  popd >/dev/null || return 1
  for _ in $(seq 300); do
    w=$(xdotool search --onlyvisible --name '^Crossword Nimbo' 2>/dev/null | head -n1)
    if [ -n "$w" ]; then
      PROGRAM_WINDOW=$w
      return 0
    fi
    sleep 0.1
  done
  echo "no window of $1 titled 'Crossword Nimbo...': $(tail -n5 "$WORK/program.log")"
  return 1
}

page_counters() { curl -s --max-time 5 "${PAGE_URL}counters"; }

wait_for_counters() {
  local pattern=$1
  for _ in $(seq 300); do
    page_counters | grep -Eq "$pattern" && return 0
    sleep 0.1
  done
  echo "the page's counters never matched '$pattern'; last: $(page_counters | tr '\n' ' ')"
  return 1
}

# The browser's class, as xdotool searches it.
browser_class() {
  case $1 in
    chromium) echo chromium ;;
    firefox) echo firefox-esr ;;
  esac
}

start_browser() {
  local name=$1 url=$2 profile="$WORK/profile-$1"
  rm -rf "$profile"
  mkdir -p "$profile"
  case $name in
    chromium)
      # As root Chromium needs --no-sandbox; --test-type keeps the warning bar about it off the
      # page, the others keep first-run pages, sign-in, translation and background traffic away.
      spawn chromium --no-sandbox --test-type --no-first-run --no-default-browser-check \
        --disable-background-networking --disable-component-update --disable-sync --disable-gpu \
        --disable-features=Translate,MediaRouter,OptimizationHints --disable-session-crashed-bubble \
        --password-store=basic --force-device-scale-factor=1 --force-color-profile=srgb \
        --user-data-dir="$profile" --window-position=0,0 --window-size=1024,800 --new-window "$url" \
        >"$WORK/chromium.log" 2>&1
      ;;
    firefox)
      cat >"$profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("toolkit.telemetry.unified", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("app.update.enabled", false);
user_pref("app.update.checkInstallTime", false);
user_pref("app.normandy.enabled", false);
user_pref("app.shield.optoutstudies.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("browser.search.update", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("browser.translations.enable", false);
user_pref("browser.urlbar.suggest.searches", false);
user_pref("browser.urlbar.autoFill", false);
user_pref("extensions.pocket.enabled", false);
user_pref("layout.css.devPixelsPerPx", "1.0");
// Chromium's zoom steps, so that Ctrl+plus twice is 125 % in both browsers.
user_pref("toolkit.zoomManager.zoomValues", ".25,.33,.5,.67,.75,.8,.9,1,1.1,1.25,1.5,1.75,2,2.5,3,4,5");
user_pref("gfx.color_management.mode", 0);
PREFS
      spawn firefox-esr --no-remote --new-instance --profile "$profile" --width 1024 --height 800 "$url" \
        >"$WORK/firefox.log" 2>&1
      ;;
    *)
      echo "unknown browser $name"
      return 1
      ;;
  esac
  # The window whose title carries the page's title (a browser has helper windows of its class).
  local class
  class=$(browser_class "$name")
  local w
  for _ in $(seq 300); do
    for w in $(xdotool search --onlyvisible --class "^$class\$" 2>/dev/null); do
      if [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "$PAGE_TITLE"* ]]; then
        BROWSER_WINDOW=$w
        return 0
      fi
    done
    sleep 0.1
  done
  echo "no visible $class window titled '$PAGE_TITLE'; windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
  return 1
}
