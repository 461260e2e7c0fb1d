#!/usr/bin/env bash
# Golden screenshots: renders a fixed set of game states at 1080x1920 under Xvfb (Mesa's software
# GL) and compares each with its reference in tests/goldens/, or, with --update, stores them as
# the new references and refreshes the README's screenshots in docs/screenshots/.
#
#   scripts/goldens.sh [--update] [--build DIR] [--out DIR]
#
# --build DIR  the build folder whose bin/squadsurge and bin/png_compare are used, brought up to
#              date first when it is configured (default: build, the release preset)
# --out DIR    where the renders (and, for a mismatch, NAME.diff.png) go (default: DIR/goldens)
#
# Tolerance: a pixel differs when a colour channel moved by more than GOLDEN_THRESHOLD (0..255,
# default 20); a golden fails when more than GOLDEN_MAX_SHARE percent of its pixels differ
# (default 0.5). Every state comes from a reproducible screenshot run (fixed seed, frames and
# player data), so the same build gives the same pictures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
update=0
build="$root/build"
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --update) update=1 ;;
    --build) build="$(cd "$2" && pwd)"; shift ;;
    --out) out="$2"; shift ;;
    *) echo "goldens.sh: unknown option $1 (see the top of the script)" >&2; exit 2 ;;
  esac
  shift
done
out="${out:-$build/goldens}"
game="$build/bin/squadsurge"
compare="$build/bin/png_compare"
references="$root/tests/goldens"
threshold="${GOLDEN_THRESHOLD:-20}"
max_share="${GOLDEN_MAX_SHARE:-0.5}"

# Brings the two executables up to date in a configured build folder (a no-op when they are);
# an unconfigured one: cmake --preset release first.
if [ -z "${GOLDENS_BUILT:-}" ] && [ -f "$build/CMakeCache.txt" ]; then
  cmake --build "$build" --target squadsurge png_compare >/dev/null
  export GOLDENS_BUILT=1
fi
# The references are Mesa's software rasteriser's pictures, whatever GPU the machine has.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" bash "$0" \
    $([ $update = 1 ] && echo --update) --build "$build" --out "$out"
fi
for tool in "$game" "$compare"; do
  [ -x "$tool" ] || { echo "goldens.sh: $tool is missing; build it first (cmake --build $build)" >&2; exit 2; }
done
rm -rf "$out" && mkdir -p "$out"
# A sanitizer build: the GL driver, unloaded at exit, leaves allocations LeakSanitizer cannot
# name; leaks are the unit tests' business, not the pictures'.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

# NAME | LANG | player data (fresh: a first start; consent: stored United States consent) | frame | options
goldens=(
  "consent-us|en_US.UTF-8|fresh|120|"
  "consent-jp|ja_JP.UTF-8|fresh|120|"
  "before-swipe|en_US.UTF-8|consent|120|"
  "settings|en_US.UTF-8|consent|120|--input $root/tests/goldens/settings-input.json"
  "gates|en_US.UTF-8|consent|600|--autoplay"
  "merge|en_US.UTF-8|consent|1300|--autoplay"
  "shooting|en_US.UTF-8|consent|2000|--autoplay"
  "end-display|en_US.UTF-8|consent|3700|--autoplay --stages 2"
  "demo|en_US.UTF-8|fresh|120|--demo"
)
# The README's screenshots, by golden.
declare -A readme=([consent-us]=consent [gates]=maingame [merge]=merge [shooting]=shooting [demo]=demo)

render() {
  local name="$1" lang="$2" data="$3" frame="$4" options="$5"
  local persistent="$out/data-$name"
  mkdir -p "$persistent/Save" "$persistent/Services"
  # The analytics identifier is random per install; the settings window shows it.
  echo "5e1f0c2a-7b3d-4c8e-9a10-2b4c6d8e0f13" > "$persistent/Services/analytics_instance_id"
  if [ "$data" = consent ]; then
    printf '%s\n' '{"consentPrivacyPolicyVersion": 1, "isTrackingEnable": true, "isDoNotSellMyInformation": false,' \
      '"isSoundEnable": true, "isVibrationEnable": true, "country": "US"}' > "$persistent/Save/user_data.json"
  fi
  # shellcheck disable=SC2086 # options are words
  LANG="$lang" "$game" --quiet --seed 7 --window 1080x1920 --persistent "$persistent" $options \
    --screenshot "$out/$name.png" --at-frame "$frame" > "$out/$name.log" 2>&1
}

pids=()
for entry in "${goldens[@]}"; do
  IFS='|' read -r name lang data frame options <<< "$entry"
  render "$name" "$lang" "$data" "$frame" "$options" &
  pids+=("$!:$name")
done
failed=0
for item in "${pids[@]}"; do
  if ! wait "${item%%:*}"; then
    echo "goldens.sh: rendering ${item#*:} failed; see $out/${item#*:}.log" >&2
    failed=1
  fi
done
[ $failed = 0 ] || exit 1

if [ $update = 1 ]; then
  mkdir -p "$references"
  for entry in "${goldens[@]}"; do
    name="${entry%%|*}"
    cp "$out/$name.png" "$references/$name.png"
    [ -n "${readme[$name]:-}" ] && cp "$out/$name.png" "$root/docs/screenshots/${readme[$name]}.png"
  done
  echo "goldens.sh: ${#goldens[@]} references stored in tests/goldens/, README screenshots in docs/screenshots/"
  exit 0
fi

for entry in "${goldens[@]}"; do
  name="${entry%%|*}"
  if [ ! -f "$references/$name.png" ]; then
    echo "goldens.sh: no reference tests/goldens/$name.png; run scripts/goldens.sh --update" >&2
    failed=1
    continue
  fi
  "$compare" --threshold "$threshold" --max-share "$max_share" --diff "$out/$name.diff.png" \
    "$out/$name.png" "$references/$name.png" || failed=1
done
if [ $failed = 1 ]; then
  echo "goldens.sh: screenshots differ from tests/goldens/ (red in $out/NAME.diff.png); after an intended change run scripts/goldens.sh --update" >&2
fi
exit $failed
