#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and runs modulation-lab-capture with the given
# arguments. Usage: scripts/capture.sh PROGRAM -o FILE.png [options]   (--help lists them)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" run
"$root/scripts/build-desktop.sh" modulation-lab-capture >/dev/null
# The output path is the caller's, relative to where they stand: no change of folder before the tool.
exec "$root/build/default/bin/modulation-lab-capture" "$@"
