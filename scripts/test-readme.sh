#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and runs the README's commands as they stand there: each
# program started and closed in an X server of this test's own, the capture examples, the browser
# command until it serves its page (tests/readme/readme_test.py). Usage: scripts/test-readme.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run test
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" python3 -u tests/readme/readme_test.py
