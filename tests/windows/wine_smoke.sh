#!/usr/bin/env bash
# Runs a Windows build of phase-modulation under Wine on the X display it is given (run it inside
# xvfb-run): the "Phase Modulation" window appears, F2 opens the "Phase Modulation" dialog, ENTER
# closes it, Alt+F4 ends the program with exit code 0. Every wait polls against a time-out; no fixed
# sleeps, and nothing outlives the test but a Wine prefix the caller asked to keep.
#
# Environment:
#   WINEPREFIX       a prefix to use and keep (made on first use, reused after); default: a temporary
#                    one, removed at the end
#   SCREENSHOT_DIR   where to save screenshots of the display at each step and at a failure
set -euo pipefail
exe=${1:?usage: wine_smoke.sh path/to/phase-modulation.exe}
# shellcheck source=tests/support/shell_helpers.sh
source "$(dirname "$0")/../support/shell_helpers.sh"
# shellcheck source=scripts/programs.sh
source "$(dirname "$0")/../../scripts/programs.sh"
label="wine smoke test"
title=$(program_field "$(basename "$exe" .exe)" 3) || fail "$exe is none of the programs"

[ -f "$exe" ] || fail "$exe does not exist"
need_display
exe=$(realpath "$exe")

# No .NET or HTML engine: the program needs neither, and their installers would otherwise prompt.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

program=
cleanup() {
  if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
    kill "$program" 2>/dev/null || true
  fi
  close_wine_prefix
}
trap cleanup EXIT

at_least() { [ "$(windows_titled "$title" | wc -l)" -ge "$1" ]; }
exactly() { [ "$(windows_titled "$title" | wc -l)" -eq "$1" ]; }
send_keys() { timeout 10 xdotool key --clearmodifiers "$@"; }
focus() { timeout 10 xdotool windowfocus --sync "$1" || fail "could not give window $1 the keyboard focus"; }

open_wine_prefix

started=$SECONDS
wine "$exe" &
program=$!

wait_for 120 at_least 1 || fail "no \"$title\" window within 120 s"
step "the \"$title\" window appeared after $(since "$started")"
main=$(windows_titled "$title" | head -1)
screenshot window
focus "$main"
send_keys F2
wait_for 30 at_least 2 || fail "F2 did not open the \"$title\" dialog"
screenshot dialog
send_keys Return
wait_for 30 exactly 1 || fail "ENTER did not close the dialog"
focus "$main"
send_keys alt+F4

expect_exit_zero "$program" 30 Alt+F4
program=
step "window, dialog and exit code 0 as expected ($(since "$started") from start to exit)"
