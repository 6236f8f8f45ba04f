#!/usr/bin/env bash
# The browser checks (CI runs this): sets up, builds the site, installs the pinned playwright-core and
# axe-core, then runs the JavaScript library's unit tests and the six pages in headless Chromium against
# the headless backend's pictures and texts, with an accessibility audit of every page.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build-web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node --test --test-concurrency=1 tests/web/
