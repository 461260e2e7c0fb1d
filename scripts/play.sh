#!/usr/bin/env bash
# Sets up, builds and runs the game: in a window when a display is there; otherwise the bot plays
# three stages headless and a summary of each is printed. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target squadsurge
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/bin/squadsurge "$@"
fi

echo "No display found: the bot plays three stages headless (a first start, so it answers the consent window)."
# The consent form depends on the device's region, read from the locale; a locale without a
# country (C, POSIX) has no form at all, so the bot plays as a user in the United States.
locale_name="${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}"
country_locale=()
if [[ ! "$locale_name" =~ ^[a-zA-Z]+_[A-Z]{2} ]]; then
  country_locale=(LC_ALL=en_US.UTF-8)  # for the game only: the shell need not have that locale
fi
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
env "${country_locale[@]}" build/bin/squadsurge --headless --autoplay --stages 3 --quiet --persistent "$profile" "$@"
