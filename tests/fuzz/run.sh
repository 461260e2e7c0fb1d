#!/usr/bin/env bash
# Builds the data readers' fuzzers with clang-14 and runs each for a bounded number of inputs over
# its seed corpus (scene and prefab files, user-data samples, the stage table).
#   tests/fuzz/run.sh [runs]         runs defaults to 50000
#   SQUADSURGE_FUZZ_BUILD=dir        build directory (default: build-fuzz at the repository root)
# Exits non-zero when the fuzzer finds a crash (the input is kept under <build>/artifacts).
set -uo pipefail

runs="${1:-50000}"
if ! [[ "$runs" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [runs]" >&2
  exit 2
fi
if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "skipped: clang-14 not installed"
  exit 77
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${SQUADSURGE_FUZZ_BUILD:-$repo/build-fuzz}"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)

mkdir -p "$build"
if ! cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++-14 \
     -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/configure.log" 2>&1; then
  echo "fuzz: configuring failed (see $build/configure.log)" >&2
  exit 1
fi
if ! cmake --build "$build" >"$build/build.log" 2>&1; then
  tail -n 30 "$build/build.log" >&2
  echo "fuzz: building failed (see $build/build.log)" >&2
  exit 1
fi

# Runs one fuzzer over a working copy of its seeds (the fuzzer writes new inputs into its corpus
# and may rewrite files there, so seeds are copied rather than read from the source tree).
#   fuzz NAME FIND-ARGS...
failures=0
fuzz() {
  local name="$1"
  shift
  local corpus="$build/corpus-$name" artifacts="$build/artifacts-$name" log="$build/$name.log"
  mkdir -p "$corpus" "$artifacts"
  while IFS= read -r -d '' file; do
    relative="${file#"$repo"/}"
    cp "$file" "$corpus/seed-${relative//\//-}"
  done < <(find "$@" -print0 2>/dev/null)
  "$build/$name" -runs="$runs" -max_len=65536 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1
  local status=$?
  local done_line coverage
  done_line="$(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)"
  coverage="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)"
  if [ "$status" -ne 0 ]; then
    local crash
    crash="$(ls -t "$artifacts" 2>/dev/null | head -n 1)"
    grep -E 'ERROR: |SUMMARY: ' "$log" | head -n 5 >&2
    echo "fuzz $name: FAILED after ${runs} runs requested (exit $status)${crash:+, input kept in $artifacts/$crash}; log: $log"
    failures=$((failures + 1))
    return
  fi
  echo "fuzz $name: ok, ${done_line:-no summary} (${coverage:-no coverage figures}), corpus $(ls "$corpus" | wc -l) files"
}

fuzz FuzzSceneLoader "$repo/tests/data/scene" "$repo/assets" -type f \( -name '*.scene' -o -name '*.prefab' \)
fuzz FuzzUserData "$repo/tests/data/userdata" -type f -name '*.json'
fuzz FuzzStageTable "$repo/assets/GameData" -type f -name '*.json'
[ "$failures" -eq 0 ]
