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
title="Phase Modulation"

[ -f "$exe" ] || { echo "wine smoke test: $exe does not exist" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "wine smoke test: no X display; run it under xvfb-run -a" >&2; exit 1; }
exe=$(realpath "$exe")

# No .NET or HTML engine: the program needs neither, and their installers would otherwise prompt.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -n "${WINEPREFIX:-}" ]; then
  keep_prefix=1
  mkdir -p "$WINEPREFIX"
  WINEPREFIX=$(realpath "$WINEPREFIX")
else
  keep_prefix=0
  WINEPREFIX=$(mktemp -d)
fi
export WINEPREFIX

program=
cleanup() {
  if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
    kill "$program" 2>/dev/null || true
  fi
  # Ends the Wine processes of this prefix only (its server and the services it started).
  timeout 20 wineserver -k 2>/dev/null || true
  if [ "$keep_prefix" -eq 0 ]; then
    rm -rf "$WINEPREFIX"
  fi
}
trap cleanup EXIT

screenshot() {
  [ -n "${SCREENSHOT_DIR:-}" ] || return 0
  mkdir -p "$SCREENSHOT_DIR"
  timeout 20 import -window root "$SCREENSHOT_DIR/$1.png" 2>/dev/null || true
}

fail() {
  screenshot failure
  echo "wine smoke test: $*" >&2
  exit 1
}

elapsed() { echo "$((SECONDS - $1)) s"; }

# Polls a command until it succeeds or the time-out (seconds) passes.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

visible_windows_titled() { timeout 10 xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true; }
at_least() { [ "$(visible_windows_titled | wc -l)" -ge "$1" ]; }
exactly() { [ "$(visible_windows_titled | wc -l)" -eq "$1" ]; }
program_ended() { ! kill -0 "$program" 2>/dev/null; }
send_keys() { timeout 10 xdotool key --clearmodifiers "$@"; }
focus() { timeout 10 xdotool windowfocus --sync "$1" || fail "could not give window $1 the keyboard focus"; }

# A prefix is made once (the slow part of a first Wine start); the server it leaves behind is waited
# for, so that the program's start below is timed on its own.
# A marker written after a complete start tells a ready prefix from one that an interrupted run left.
ready_marker=$WINEPREFIX/.prefix-ready
if [ ! -f "$ready_marker" ]; then
  started=$SECONDS
  timeout 300 wineboot --init >/dev/null 2>&1 || fail "wineboot could not make a Wine prefix in $WINEPREFIX within 300 s"
  timeout 60 wineserver -w || fail "the Wine server did not settle within 60 s after wineboot"
  touch "$ready_marker"
  echo "wine smoke test: made the Wine prefix in $(elapsed "$started")"
fi

started=$SECONDS
wine "$exe" &
program=$!

wait_for 120 at_least 1 || fail "no \"$title\" window within 120 s"
echo "wine smoke test: the \"$title\" window appeared after $(elapsed "$started")"
main=$(visible_windows_titled | head -1)
screenshot window
focus "$main"
send_keys F2
wait_for 30 at_least 2 || fail "F2 did not open the \"$title\" dialog"
screenshot dialog
send_keys Return
wait_for 30 exactly 1 || fail "ENTER did not close the dialog"
focus "$main"
send_keys alt+F4

wait_for 30 program_ended || fail "the program did not end within 30 s of Alt+F4"
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "exit code $status, expected 0"
echo "wine smoke test: window, dialog and exit code 0 as expected ($(elapsed "$started") from start to exit)"
