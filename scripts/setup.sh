#!/usr/bin/env bash
# Installs the Debian packages of the named sets that are missing, as root or with sudo; each script
# names the sets it needs, so a first run downloads only what that command uses.
# Usage: scripts/setup.sh SET...   (the sets below: run, test, web, ...)
set -euo pipefail

# One set per purpose, each package in one set only.
sets=(
  # Building and running the desktop programs and the capture tool. Every desktop build draws the menu
  # icons from their drawings (rsvg-convert); Liberation Sans stands in for Arial, DejaVu Sans is the
  # dialogs' face, Noto Sans CJK draws the Chinese and Japanese characters they lack (the browser's
  # faces are cut from the same three). The catalogues are checked and compiled with gettext's msgfmt,
  # the pseudo-language and the buffer limits by Python scripts of the build.
  "run: g++ cmake ninja-build pkg-config libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev
        librsvg2-bin fonts-liberation2 fonts-dejavu-core fonts-noto-cjk gettext python3"
  # The native suite (scripts/test.sh): GoogleTest, the benchmarks, an independent GIF decoder for the
  # capture tool's animations; real windows in X servers of their own (Xvfb; Xorg's dummy driver for a
  # screen that changes size), driven, looked at and closed; and the sources' formatter.
  "test: libgtest-dev libgmock-dev libbenchmark-dev libgif-dev xvfb xauth xdotool imagemagick x11-utils
         openbox x11-xserver-utils xserver-xorg-core xserver-xorg-video-dummy clang-format"
  # The browser build: emscripten, and Node.js for the module's and the faces' scripts.
  "web: emscripten nodejs"
  # The engines the browser tests drive (WebKitGTK's driver starts its MiniBrowser in an Xvfb of the
  # tests' own); npm installs the tests' JavaScript packages.
  "browsers: chromium firefox-esr webkit2gtk-driver"
  # The Windows build with mingw-w64's win32 thread model (the compiler Debian picks first: the
  # executables carry no winpthreads), and NSIS for the installer that its package target makes.
  "windows: g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 nsis"
  # Running the Windows build and the installer under Wine.
  "wine: wine wine64 unzip"
  # Debian's package tools: FreeType's source package for the browser build (dpkg-source), the build
  # flags and library dependencies of the Debian package (dpkg-buildflags; dpkg-shlibdeps, to which
  # CPack hands what `file` calls an executable).
  "debian-tools: dpkg-dev xz-utils file"
  # fontTools: the browser's faces cut down to the characters drawn, the Wine prefix's stand-in font.
  # Munkres meets its need for an assignment solver (a part of fontTools we do not use), where apt would
  # otherwise take SciPy and 50 MB more.
  "font-tools: python3-fonttools python3-munkres"
  # The checks of the Debian package's contents (scripts/test-packages.sh).
  "package-checks: lintian desktop-file-utils appstream"
  # The libFuzzer targets (preset fuzz, scripts/stress.sh).
  "fuzz: clang libclang-rt-14-dev"
)

names=()
for entry in "${sets[@]}"; do names+=("${entry%%:*}"); done
if [ $# -eq 0 ]; then
  echo "usage: scripts/setup.sh SET...   (sets: ${names[*]})" >&2
  exit 2
fi

packages=()
for wanted in "$@"; do
  found=
  for entry in "${sets[@]}"; do
    if [ "${entry%%:*}" = "$wanted" ]; then
      # shellcheck disable=SC2206 # split at spaces and line ends; no package name holds a pattern character
      packages+=(${entry#*:})
      found=1
    fi
  done
  if [ -z "$found" ]; then
    echo "setup: unknown set '$wanted'; choose from ${names[*]}" >&2
    exit 2
  fi
done
# npm comes with Node.js where Node.js does not come from Debian.
if [[ " $* " == *" browsers "* ]] && ! command -v npm >/dev/null; then
  packages+=(npm)
fi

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
