#!/usr/bin/env bash
# The browser tests of the web build (tests/web): Playwright from the npm registry
# (playwright-core only: its own browser download is skipped) driving Debian's chromium headless,
# on a phone and a desktop profile. Expects build/web from scripts/web.sh --build-only.
# Options go to tests/web/run.mjs (--only NAME, --shots DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-web.sh
[ -f build/web/glimmerfizz.wasm ] || { echo "web-test: build/web is missing; run scripts/web.sh --build-only" >&2; exit 1; }
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
if [ ! -d tests/web/node_modules/playwright-core ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
exec node tests/web/run.mjs build/web "$@"
