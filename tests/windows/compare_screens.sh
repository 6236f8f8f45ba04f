#!/usr/bin/env bash
# Compares the six programs' screens under Wine with our own drawing of the same states, outside their
# text (compare_screens.py says how). Run it inside xvfb-run with a 1280 x 1024 screen, like the smoke
# test. Prints a table and leaves the pictures in OUT, one folder per state; fails if a state differs
# outside its text.
#
# Usage: compare_screens.sh WINDOWS_BUILD CAPTURE_TOOL OUT [STATE or PROGRAM...]
# Environment: WINEPREFIX, a prefix to use and keep (made on first use); default: a temporary one.
set -euo pipefail
windows_build=${1:?usage: compare_screens.sh WINDOWS_BUILD CAPTURE_TOOL OUT [STATE or PROGRAM...]}
capture=${2:?usage: compare_screens.sh WINDOWS_BUILD CAPTURE_TOOL OUT [STATE or PROGRAM...]}
out=${3:?usage: compare_screens.sh WINDOWS_BUILD CAPTURE_TOOL OUT [STATE or PROGRAM...]}
shift 3
# shellcheck source=tests/support/shell_helpers.sh
source "$(dirname "$0")/../support/shell_helpers.sh"
label="compare screens"
need_display

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap close_wine_prefix EXIT
open_wine_prefix

only=()
[ $# -eq 0 ] || only=(--only "$@")
# Debian's interpreter: the font tools come as a Debian package (python3-fonttools). -B: no bytecode
# files left in the source tree.
/usr/bin/python3 -B "$(dirname "$0")/compare_screens.py" --windows-build "$windows_build" --capture "$capture" \
  --out "$out" "${only[@]}"
