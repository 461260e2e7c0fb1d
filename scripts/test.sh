#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UBSan) and runs the whole test suite through ctest.
# The service adapters and their client libraries, which talk across threads, are also run under
# ThreadSanitizer, and the browser build's tests run in headless Chromium. Exits non-zero on any
# failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
jobs=$(nproc 2>/dev/null || echo 2)

# The browser build for the tests labelled "web" (they report themselves skipped without it).
if command -v emcc >/dev/null && command -v chromium >/dev/null; then
  echo "Browser build (the first run also builds its dependencies)"
  bash scripts/web.sh --no-serve
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi

cmake --preset tsan >/dev/null
cmake --build --preset tsan --target test_engine_sdk test_game_services
echo "ThreadSanitizer: service clients and adapters"
build-tsan/bin/test_engine_sdk --gtest_brief=1
build-tsan/bin/test_game_services --gtest_brief=1

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --test-dir build-asan --output-on-failure --timeout 600 -j "$jobs"
