#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds, and starts one program.
# Usage: scripts/run.sh [program]   (one of programs.tsv; default phase-modulation)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/programs.sh
program=${1:-phase-modulation}
require_program run "$program"
scripts/setup.sh run
scripts/build-desktop.sh "$program" >/dev/null
exec "build/default/bin/$program"
