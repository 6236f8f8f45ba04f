#!/usr/bin/env bash
# Records the pixels of the reference cases as drawn by Wine's GDI into digests.txt, or (--check) redraws
# chunk 0 of every batch under Wine and checks it against the stored digests, so they cannot drift.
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
if [ -n "${WINEPREFIX:-}" ]; then
  mkdir -p "$WINEPREFIX"
  WINEPREFIX=$(realpath "$WINEPREFIX")
  trap 'timeout 20 wineserver -k 2>/dev/null || true' EXIT
else
  WINEPREFIX=$(mktemp -d)
  trap 'timeout 20 wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
fi
export WINEPREFIX
cd "$here"

drawn=$(mktemp)
trap 'rm -f "$drawn"' RETURN
if [ "$check" -eq 0 ]; then
  timeout 600 wine "$tool" digests | tr -d '\r' >"$drawn"
  [ -s "$drawn" ] || { echo "record_digests: gdi-reference printed nothing under Wine" >&2; exit 1; }
  mv "$drawn" digests.txt
  echo "record_digests: recorded $(wc -l <digests.txt) chunk digests in $(pwd)/digests.txt"
  exit 0
fi
timeout 300 wine "$tool" digests --sample | tr -d '\r' >"$drawn"
[ -s "$drawn" ] || { echo "record_digests: gdi-reference printed nothing under Wine" >&2; exit 1; }
missing=$(grep -vxFf digests.txt "$drawn" || true)
rm -f "$drawn"
if [ -n "$missing" ]; then
  echo "record_digests: Wine now draws these chunks differently from digests.txt:" >&2
  echo "$missing" >&2
  exit 1
fi
echo "record_digests: the sample drawn under Wine matches digests.txt"
