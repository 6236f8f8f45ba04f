# shellcheck shell=bash
# Shell functions shared by the test scripts: progress and failure lines, timing, a poll with a time-out,
# windows found by title, screenshots, and the Wine prefix a test runs in. Source it; it only defines
# functions and runs nothing. A script sets `label`, the word or words its messages start with.

# step <words>: one line of progress.
step() { echo "${label:?set label first}: $*"; }

# fail <words>: saves a screenshot (see screenshot), says what failed in one line and exits with 1.
fail() {
  screenshot failure
  echo "${label:?set label first}: $*" >&2
  exit 1
}

# since <start>: the time from a value of SECONDS until now, as "<n> s".
since() { echo "$((SECONDS - $1)) s"; }

# need_display: fails unless there is an X display to run on.
need_display() { [ -n "${DISPLAY:-}" ] || fail "no X display; run it under xvfb-run -a"; }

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

# process_ended <pid>: succeeds once the process has ended.
process_ended() { ! kill -0 "$1" 2>/dev/null; }

# expect_exit_zero <pid> <seconds> <cause> [<subject>]: waits that long for the process (a child of this
# shell) to end after <cause> (say, SIGTERM) and fails unless it ended with exit code 0. The subject, if
# given, starts the failure line.
expect_exit_zero() {
  local subject=${4:+$4: } status=0
  wait_for "$2" process_ended "$1" || fail "${subject}the program did not end within $2 s of $3"
  wait "$1" || status=$?
  [ "$status" -eq 0 ] || fail "${subject}exit code $status after $3, expected 0"
}

# windows_titled <title>: the ids of the visible windows with exactly this title, one a line; none when
# the search fails.
windows_titled() { timeout 10 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# screenshot <name>: saves the whole display to $SCREENSHOT_DIR/<name>.png when SCREENSHOT_DIR is set.
screenshot() {
  [ -n "${SCREENSHOT_DIR:-}" ] || return 0
  mkdir -p "$SCREENSHOT_DIR"
  timeout 20 import -window root "$SCREENSHOT_DIR/$1.png" 2>/dev/null || true
}

# open_wine_prefix: exports WINEPREFIX, the prefix given in WINEPREFIX (kept after the test) or a new
# temporary one, and makes it unless an earlier complete start marked it ready, the slow part of a first
# Wine start. Waits for the server that leaves, so that what the test times next is timed on its own.
# Fails (see fail) when the prefix cannot be made.
open_wine_prefix() {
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
  timeout 300 wineboot --init >/dev/null 2>&1 ||
    fail "wineboot could not make a Wine prefix in $WINEPREFIX within 300 s"
  timeout 60 wineserver -w || fail "the Wine server did not settle within 60 s after wineboot"
  touch "$ready_marker"
  step "made the Wine prefix in $(since "$started")"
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
