#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the programs needs.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang-format
  # platform layer
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-liberation2
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the capture tool's tests read its GIFs back with an independent decoder
  libgif-dev
  # real-window tests
  xvfb xauth xdotool imagemagick x11-utils openbox
  # real-window tests on a dense screen (xrdb), and on a screen that changes size (xrandr, Xorg's dummy driver)
  x11-xserver-utils xserver-xorg-core xserver-xorg-video-dummy
  # fuzzing with libFuzzer (preset fuzz, scripts/stress.sh)
  clang libfuzzer-14-dev libclang-rt-14-dev
  # the Windows build and its test
  mingw-w64 g++-mingw-w64-x86-64 wine64 wine unzip zip binutils-mingw-w64-x86-64
  # the Windows screens compared with ours: a stand-in font made for the Wine prefix
  python3-fonttools
  # packages (icons, Debian package, Windows installer) and their checks
  librsvg2-bin dpkg-dev file nsis lintian desktop-file-utils appstream
  # the browser build (FreeType's source comes through apt-get source; the dialogs' face is cut down
  # with python3-fonttools) and its tests in three engines (WebKitGTK's driver starts its MiniBrowser in
  # an X server of the tests' own)
  emscripten nodejs chromium firefox-esr webkit2gtk-driver dpkg-dev xz-utils fonts-dejavu-core
)
# npm comes with Node.js where Node.js does not come from Debian.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo)
else
  echo "setup: these Debian packages are missing and installing them needs root or sudo: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q >&2
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
