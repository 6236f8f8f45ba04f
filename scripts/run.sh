#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and starts one program.
# Usage: scripts/run.sh [phase-modulation|ccdf|amplitude-modulation|amplitude-modulation-long|
#                        angle-modulation|angle-modulation-b]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-phase-modulation}
case "$program" in
  phase-modulation | ccdf | amplitude-modulation | amplitude-modulation-long | angle-modulation | angle-modulation-b) ;;
  *)
    echo "run: unknown program '$program'; choose phase-modulation, ccdf, amplitude-modulation," \
      "amplitude-modulation-long, angle-modulation or angle-modulation-b" >&2
    exit 2
    ;;
esac
scripts/setup.sh
scripts/build.sh default >/dev/null
exec "build/default/$program"
