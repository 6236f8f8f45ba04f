#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the browser site and serves it on 127.0.0.1.
# Usage: scripts/run-web.sh [program] [port]   (program: phase-modulation, ccdf, amplitude-modulation,
#        amplitude-modulation-long, angle-modulation or angle-modulation-b; none: the index)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-}
port=${2:-8000}
case "$program" in
  "" | phase-modulation | ccdf | amplitude-modulation | amplitude-modulation-long | angle-modulation | angle-modulation-b) ;;
  *)
    echo "run-web: unknown program '$program'; choose phase-modulation, ccdf, amplitude-modulation," \
      "amplitude-modulation-long, angle-modulation or angle-modulation-b" >&2
    exit 2
    ;;
esac
case "$port" in
  '' | *[!0-9]*)
    echo "run-web: the port must be a number, not '$port'" >&2
    exit 2
    ;;
esac
scripts/setup.sh
scripts/build-web.sh >/dev/null
page=${program:+$program.html}
echo "run-web: open http://127.0.0.1:$port/$page (or build/web/site/${page:-index.html} straight from disk)"
exec node web/serve.js build/web/site "$port"
