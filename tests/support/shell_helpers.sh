# shellcheck shell=bash
# Shell functions shared by the tests that drive real windows: a poll with a time-out, screenshots,
# and the Wine prefix a test runs in. Source it; it only defines functions and runs nothing.

# wait_for <seconds> <command...>: polls the command until it succeeds (0) or the time-out passes (1).
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# screenshot <name>: saves the whole display to $SCREENSHOT_DIR/<name>.png when SCREENSHOT_DIR is set.
screenshot() {
  [ -n "${SCREENSHOT_DIR:-}" ] || return 0
  mkdir -p "$SCREENSHOT_DIR"
  timeout 20 import -window root "$SCREENSHOT_DIR/$1.png" 2>/dev/null || true
}

# open_wine_prefix <label>: exports WINEPREFIX, the prefix given in WINEPREFIX (kept after the test) or
# a new temporary one, and makes it unless an earlier complete start marked it ready, the slow part of
# a first Wine start. Waits for the server that leaves, so that what the test times next is timed on its
# own. Messages start with the label; returns 1 when the prefix cannot be made.
open_wine_prefix() {
  local label=$1
  if [ -n "${WINEPREFIX:-}" ]; then
    wine_prefix_kept=1
    mkdir -p "$WINEPREFIX"
    WINEPREFIX=$(realpath "$WINEPREFIX")
  else
    wine_prefix_kept=0
    WINEPREFIX=$(mktemp -d)
  fi
  export WINEPREFIX
  local ready_marker=$WINEPREFIX/.prefix-ready started=$SECONDS
  [ ! -f "$ready_marker" ] || return 0
  if ! timeout 300 wineboot --init >/dev/null 2>&1; then
    echo "$label: wineboot could not make a Wine prefix in $WINEPREFIX within 300 s" >&2
    return 1
  fi
  if ! timeout 60 wineserver -w; then
    echo "$label: the Wine server did not settle within 60 s after wineboot" >&2
    return 1
  fi
  touch "$ready_marker"
  echo "$label: made the Wine prefix in $((SECONDS - started)) s"
}

# close_wine_prefix: ends the Wine processes of the prefix that open_wine_prefix chose, and only those
# (its server and the services it started), and removes the prefix unless it was given. Does nothing
# before open_wine_prefix.
close_wine_prefix() {
  [ -n "${wine_prefix_kept:-}" ] || return 0
  timeout 20 wineserver -k 2>/dev/null || true
  if [ "$wine_prefix_kept" -eq 0 ]; then
    rm -rf "$WINEPREFIX"
  fi
}
