#!/usr/bin/env bash
# Records the pixels of the reference cases as drawn by Wine's GDI into digests.txt, or (--check) redraws
# chunk 0 of every batch the test suite checks under Wine and compares it with the stored digests, so
# they cannot drift.
# Needs a windows build holding gdi-reference.exe. Runs without an X display: it draws off-screen only.
#   record_digests.sh [--check] [build/windows]
# Environment: WINEPREFIX, a prefix to use and keep (default: a temporary one, removed at the end).
set -euo pipefail
here=$(dirname "$(realpath "$0")")
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
build=$(realpath "${1:-$here/../../../../build/windows}")
tool=$build/gdi-reference.exe
[ -f "$tool" ] || { echo "record_digests: $tool does not exist; build the windows preset first" >&2; exit 1; }

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
temporary_prefix=
if [ -n "${WINEPREFIX:-}" ]; then
  mkdir -p "$WINEPREFIX"
  WINEPREFIX=$(realpath "$WINEPREFIX")
else
  WINEPREFIX=$(mktemp -d)
  temporary_prefix=$WINEPREFIX
fi
export WINEPREFIX
drawn=$(mktemp)
# Ends the Wine processes of this prefix only, and removes what this run made.
cleanup() {
  timeout 20 wineserver -k 2>/dev/null || true
  rm -f "$drawn"
  if [ -n "$temporary_prefix" ]; then
    rm -rf "$temporary_prefix"
  fi
}
trap cleanup EXIT
cd "$here"

if [ "$check" -eq 0 ]; then
  timeout 600 wine "$tool" digests | tr -d '\r' >"$drawn"
  [ -s "$drawn" ] || { echo "record_digests: gdi-reference printed nothing under Wine" >&2; exit 1; }
  cp "$drawn" digests.txt
  echo "record_digests: recorded $(wc -l <digests.txt) chunk digests in $(pwd)/digests.txt"
  exit 0
fi
timeout 300 wine "$tool" digests --sample | tr -d '\r' >"$drawn"
[ -s "$drawn" ] || { echo "record_digests: gdi-reference printed nothing under Wine" >&2; exit 1; }
missing=$(grep -vxFf digests.txt "$drawn" || true)
if [ -n "$missing" ]; then
  echo "record_digests: Wine now draws these chunks differently from digests.txt:" >&2
  echo "$missing" >&2
  exit 1
fi
echo "record_digests: the sample drawn under Wine matches digests.txt"
