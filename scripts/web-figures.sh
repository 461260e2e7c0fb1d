#!/usr/bin/env bash
# Builds the browser build and prints its figures: download size, start-up times, frame times and
# the fast-mode bot's speed, measured in headless Chromium (tests/web/figures.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --no-serve
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
node tests/web/figures.mjs
