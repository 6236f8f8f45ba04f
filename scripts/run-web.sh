#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the browser site and serves it on 127.0.0.1.
# Usage: scripts/run-web.sh [program] [port]   (program: one of programs.tsv; none: the index)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/programs.sh
program=${1:-}
port=${2:-8000}
[ -z "$program" ] || require_program run-web "$program"
case "$port" in
  '' | *[!0-9]*)
    echo "run-web: the port must be a number, not '$port'" >&2
    exit 2
    ;;
esac
# A taken port is told before the build, not after it (the server tells it too, should the port go
# meanwhile).
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  echo "run-web: another program listens on 127.0.0.1:$port; give a free port: scripts/run-web.sh [program] PORT" >&2
  exit 1
fi
scripts/build-web.sh >/dev/null
exec node web/serve.js build/web/site "$port" "${program:+$program.html}"
