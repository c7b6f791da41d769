#!/usr/bin/env bash
# Installs the Debian packages the build and tests need (only the missing ones). lighttpd is
# the update tests' web server; the tests start it themselves, on loopback. The X11 backend builds
# against Xlib, XShm and XTest, and its tests run under Xvfb with openbox, driven by xdotool;
# trayer is the system tray the Linux program docks its icon in there.
# emscripten builds the practice game's web page, which the browser tests open in Chromium and
# Firefox ESR.
set -euo pipefail
pkgs=(build-essential cmake googletest libgtest-dev libbenchmark-dev libpng-dev
      libcurl4-openssl-dev clang-format clang-14 libclang-rt-14-dev g++-mingw-w64-x86-64-posix python3
      lighttpd lighttpd-mod-openssl openssl
      emscripten nodejs chromium firefox-esr curl
      libx11-dev libxext-dev libxtst-dev xvfb openbox x11-utils xdotool x11-apps imagemagick trayer
      ${NIMBO_EXTRA_PKGS:-})
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
