#!/usr/bin/env bash
# Runs the unit and scenario tests again and again with every core busy, to shake out tests that
# fail only now and then (timing, thread pools, order within a process). Each test runs up to
# ROUNDS times (default 20) and stops at its first failure; the script exits non-zero when any
# test failed in any round. Not part of scripts/test.sh: it keeps the machine loaded for a while.
#
#   bash scripts/stress.sh            # 20 rounds, one job per core
#   bash scripts/stress.sh 5          # 5 rounds
#   JOBS=2 taskset -c 0,1 bash scripts/stress.sh 1   # one round as on a 2-core machine
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-20}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

bash scripts/setup.sh --test
cmake --preset asan >/dev/null
cmake --build --preset asan
start=$(date +%s)
status=0
ctest --test-dir build-asan -L 'unit|scenario' --repeat "until-fail:$rounds" -j "$jobs" --timeout 600 \
  --output-on-failure || status=$?
echo "stress: $rounds rounds of the unit and scenario tests with $jobs jobs took $(( $(date +%s) - start )) s;" \
  "$([[ $status == 0 ]] && echo "every round passed" || echo "some test failed (see above)")"
exit "$status"
