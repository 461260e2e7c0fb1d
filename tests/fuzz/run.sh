#!/usr/bin/env bash
# Builds the data readers' fuzzers with clang-14 and runs each over its seed corpus (scene and
# prefab files, user-data samples, the stage table, the services configuration, remote-configuration
# answers, attribution states, input scripts), plus generated deeply nested and oversized inputs.
#   tests/fuzz/run.sh [runs]            each target for `runs` inputs (default 50000; the test suite)
#   tests/fuzz/run.sh --seconds N       each target for N seconds (600: the ten-minute soak)
#   SQUADSURGE_FUZZ_BUILD=dir           build directory (default: build-fuzz at the repository root)
# Exits non-zero when the fuzzer finds a crash (the input is kept under <build>/artifacts).
set -uo pipefail

budget=(-runs=50000)
if [ "${1:-}" = "--seconds" ]; then
  if ! [[ "${2:-}" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 [runs] | --seconds N" >&2
    exit 2
  fi
  budget=(-max_total_time="$2")
elif [ -n "${1:-}" ]; then
  if ! [[ "$1" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 [runs] | --seconds N" >&2
    exit 2
  fi
  budget=(-runs="$1")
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

# Scratch files of the targets that read real files, in memory where there is a RAM disk.
scratch_base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
SQUADSURGE_FUZZ_SCRATCH="$(mktemp -d "$scratch_base/squadsurge-fuzz-XXXXXX")" || exit 1
export SQUADSURGE_FUZZ_SCRATCH
trap 'rm -rf "$SQUADSURGE_FUZZ_SCRATCH"' EXIT

# Writes COUNT copies of TEXT.
repeat() { head -c "$2" /dev/zero | tr '\0' x | sed "s/x/$1/g"; }

# Seeds every reader of outside JSON with what a hostile file holds: nesting far past any cap
# (deep enough to overflow a recursive parser, copy or dump; the fuzzer cuts it to -max_len, still
# far past the caps), also as the data folder's override after a packaged file (the services
# target splits its input at the first NUL byte).
#   deep_seeds CORPUS
deep_seeds() {
  local corpus="$1"
  { printf '{"a": '; repeat '[' 100000; repeat ']' 100000; printf '}'; } >"$corpus/seed-deep-arrays.json"
  { repeat '{"a":' 30000; printf '1'; repeat '}' 30000; } >"$corpus/seed-deep-objects.json"
  { printf '{}\0'; cat "$corpus/seed-deep-arrays.json"; } >"$corpus/seed-deep-override.json"
}

# A valid document one byte over a reader's size limit, and one at the limit. Fuzzing inputs of
# megabytes would make the bounded run take far too long, so these are run once, whole, rather
# than mutated.
#   size_limit_inputs FOLDER LIMIT
size_limit_inputs() {
  local folder="$1" limit="$2"
  mkdir -p "$folder"
  { printf '{"a": "'; head -c $((limit - 8)) /dev/zero | tr '\0' x; printf '"}'; } >"$folder/over-limit.json"
  { printf '{"a": "'; head -c $((limit - 9)) /dev/zero | tr '\0' x; printf '"}'; } >"$folder/at-limit.json"
}

# Runs one fuzzer over a working copy of its seeds (the fuzzer writes new inputs into its corpus
# and may rewrite files there, so seeds are copied rather than read from the source tree). With a
# size LIMIT (the reader's own), the corpus also gets the deep seeds, and the inputs at and over
# the limit are run first.
#   fuzz NAME LIMIT|- FIND-ARGS...
failures=0
fuzz() {
  local name="$1" limit="$2"
  shift 2
  local corpus="$build/corpus-$name" artifacts="$build/artifacts-$name" log="$build/$name.log"
  mkdir -p "$corpus" "$artifacts"
  while IFS= read -r -d '' file; do
    relative="${file#"$repo"/}"
    cp "$file" "$corpus/seed-${relative//\//-}"
  done < <(find "$@" -print0 2>/dev/null)
  if [ "$limit" != "-" ]; then
    deep_seeds "$corpus"
    size_limit_inputs "$build/limits-$name" "$limit"
    if ! "$build/$name" -artifact_prefix="$artifacts/" "$build/limits-$name"/*.json >"$log" 2>&1; then
      grep -E 'ERROR: |SUMMARY: ' "$log" | head -n 5 >&2
      echo "fuzz $name: FAILED on the inputs at and over the size limit; log: $log"
      failures=$((failures + 1))
      return
    fi
  fi
  "$build/$name" "${budget[@]}" -max_len=65536 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" >>"$log" 2>&1
  local status=$?
  local done_line coverage
  done_line="$(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)"
  coverage="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)"
  if [ "$status" -ne 0 ]; then
    local crash
    crash="$(ls -t "$artifacts" 2>/dev/null | head -n 1)"
    grep -E 'ERROR: |SUMMARY: ' "$log" | head -n 5 >&2
    echo "fuzz $name: FAILED (${budget[*]}, exit $status)${crash:+, input kept in $artifacts/$crash}; log: $log"
    failures=$((failures + 1))
    return
  fi
  echo "fuzz $name: ok, ${done_line:-no summary} (${coverage:-no coverage figures}), corpus $(ls "$corpus" | wc -l) files"
}

# The size limits are the readers' own (ServiceSettings::kMaxBytes and so on; see docs/data-files.md).
fuzz FuzzSceneLoader - "$repo/tests/data/scene" "$repo/assets" -type f \( -name '*.scene' -o -name '*.prefab' \)
fuzz FuzzUserData - "$repo/tests/data/userdata" -type f -name '*.json'
fuzz FuzzStageTable - "$repo/assets/GameData" -type f -name '*.json'
fuzz FuzzServiceSettings $((1024 * 1024)) "$repo/assets/Config" -type f -name 'services.json'
fuzz FuzzRemoteConfigAnswer $((2 * 1024 * 1024)) "$repo/tests/data/fuzz/remoteconfig" "$repo/assets/Config" \
  -type f -name '*.json' ! -name 'services.json'
fuzz FuzzAttributionState 4096 "$repo/tests/data/fuzz/attribution" -type f -name '*.json'
fuzz FuzzInputScript $((4 * 1024 * 1024)) "$repo/tests/data/fuzz/input" -type f -name '*.json'
[ "$failures" -eq 0 ]
