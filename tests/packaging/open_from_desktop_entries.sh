#!/usr/bin/env bash
# Starts each given desktop entry's program the way a menu does, from its Exec line, on the X display
# it is given (run it inside xvfb-run): the program's titled window must appear with the window class
# that the entry's StartupWMClass names (docks match windows to entries by it), and SIGTERM must end
# the program with exit code 0. Every wait polls against a time-out.
# Usage: open_from_desktop_entries.sh <file.desktop>...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: open_from_desktop_entries.sh <file.desktop>..." >&2; exit 2; }
# shellcheck source=tests/support/shell_helpers.sh
source "$(dirname "$0")/../support/shell_helpers.sh"
# shellcheck source=scripts/programs.sh
source "$(dirname "$0")/../../scripts/programs.sh"
label="desktop entry test"
need_display

program=
cleanup() {
  if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
    kill -KILL "$program" 2>/dev/null || true
  fi
}
trap cleanup EXIT
# The first visible window with the title that belongs to the started process.
window_of_program() {
  local window
  for window in $(windows_titled "$1"); do
    if [ "$(timeout 10 xdotool getwindowpid "$window" 2>/dev/null)" = "$program" ]; then
      echo "$window"
      return 0
    fi
  done
  return 1
}
window_shown() { window_of_program "$1" >/dev/null; }
entry_value() { sed -n "s/^$2=//p" "$1" | head -1; }

for entry in "$@"; do
  name=$(basename "$entry")
  exec_line=$(entry_value "$entry" Exec)
  # The Exec line is split into words as a launcher does; ours carry no field codes or quoting.
  read -r -a command <<<"$exec_line"
  [ ${#command[@]} -gt 0 ] || fail "$name has no Exec line"
  executable=$(basename "${command[0]}")
  title=$(program_field "$executable" 3) || fail "$name starts '${command[0]}', which is none of the programs"
  command -v "${command[0]}" >/dev/null || fail "$name starts '${command[0]}', which is not on the PATH"

  started=$SECONDS
  "${command[@]}" &
  program=$!
  wait_for 60 window_shown "$title" || fail "$name: no \"$title\" window within 60 s"
  window=$(window_of_program "$title")
  class=$(timeout 10 xprop -id "$window" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
  wanted_class=$(entry_value "$entry" StartupWMClass)
  [ "$class" = "$wanted_class" ] || fail "$name: the window's class is '$class', the entry names '$wanted_class'"

  kill -TERM "$program"
  expect_exit_zero "$program" 30 SIGTERM "$name"
  program=
  step "$name opened its \"$title\" window ($(since "$started") from start to exit)"
done
