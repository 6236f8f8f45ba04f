#!/usr/bin/env bash
# Builds the given targets of the desktop build (build/default) for the scripts that run the programs
# rather than test them. A new build folder is configured without the tests, whose packages only the
# test scripts install; a folder configured with them (scripts/test.sh) keeps them.
# Usage: scripts/build-desktop.sh TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/default/build.ninja ] || cmake --preset default -DMODLAB_TESTS=OFF >/dev/null
cmake --build build/default --target "$@"
