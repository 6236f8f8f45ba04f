#!/usr/bin/env bash
# The browser checks (CI runs this): sets up, builds the site, installs the pinned playwright-core and
# puppeteer-core (neither may fetch a browser: the engines are Debian's) and axe-core (not Lighthouse,
# which only bench/web_lighthouse.js needs), then runs the JavaScript library's unit tests and the six
# pages in Chromium, Firefox ESR and WebKitGTK against the headless backend's pictures, the text layer
# against its texts, with an accessibility audit of every page, and the offline worker.
# MODLAB_ENGINES=firefox (or a comma-separated list) runs the pages in fewer engines.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run test web debian-tools font-tools browsers
scripts/build-web.sh
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --omit=dev --no-audit --no-fund --loglevel=error)
node --test --test-concurrency=1 tests/web/
