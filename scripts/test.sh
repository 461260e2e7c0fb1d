#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UBSan) and runs the whole test suite through ctest.
# The service adapters and their client libraries, which talk across threads, are also run under
# ThreadSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset tsan >/dev/null
cmake --build --preset tsan --target test_engine_sdk test_game_services
echo "ThreadSanitizer: service clients and adapters"
build-tsan/bin/test_engine_sdk --gtest_brief=1
build-tsan/bin/test_game_services --gtest_brief=1

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --test-dir build-asan --output-on-failure --timeout 600 -j "$jobs"
