#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, cross-builds the six programs for Windows, checks their
# imports, dialog templates and UTF-8 manifests, makes the zip package, checks the UTF-8 code page under
# Wine, runs phase-modulation under Wine in an X server of its own, redraws a sample of the drawing
# references under Wine, and compares the six programs' screens under Wine with ours outside their text.
# Usage: scripts/test-windows.sh
# The Wine prefix is kept in build/windows/wine-prefix, so only the first run pays for making it;
# screenshots of the Wine run land in build/windows/wine-screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/windows
# shellcheck source=tests/support/shell_helpers.sh
source tests/support/shell_helpers.sh
label=test-windows

scripts/setup.sh run test windows wine font-tools

started=$SECONDS
scripts/build.sh windows
step "built the windows preset in $(since "$started")"

tests/windows/check_imports.sh "$build"
tests/windows/check_resources.sh "$build"

cmake --build "$build" --target package >/dev/null
package=$build/modulation-lab-windows-x86_64.zip
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$package" -d "$unpacked"
tests/windows/check_imports.sh "$unpacked/modulation-lab-windows-x86_64" >/dev/null
[ -f "$unpacked/modulation-lab-windows-x86_64/README.txt" ] || fail "$package has no README.txt"
step "$package holds the six executables and README.txt"

started=$SECONDS
rm -rf "$build/wine-screenshots"
WINEPREFIX=$build/wine-prefix SCREENSHOT_DIR=$build/wine-screenshots \
  timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" tests/windows/wine_smoke.sh "$build/phase-modulation.exe"
step "Wine test passed in $(since "$started")"

# The manifest's UTF-8 code page in force under Wine: its lines say what holds (utf8-text.cpp).
WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" wine "$build/utf8-text.exe" >&2 ||
  fail "utf8-text.exe: the UTF-8 code page of the manifest is not in force"
step "the UTF-8 code page of the manifest is in force under Wine"

started=$SECONDS
WINEPREFIX=$build/wine-prefix tests/platform/gdi/wine_reference/record_digests.sh --check "$build"
step "drawing references checked against Wine in $(since "$started")"

started=$SECONDS
cmake --preset default >/dev/null
cmake --build build/default --target modulation-lab-capture >/dev/null
WINEPREFIX=$build/wine-prefix timeout 1200 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  tests/windows/compare_screens.sh "$build" build/default/bin/modulation-lab-capture "$build/screens"
step "the six programs' screens under Wine compared with ours outside text in $(since "$started") (pictures in $build/screens)"
