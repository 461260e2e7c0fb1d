#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UBSan) and runs the whole test suite through ctest.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --test
cmake --preset asan >/dev/null
cmake --build --preset asan
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build-asan --output-on-failure --timeout 600 -j "$jobs"
