#!/usr/bin/env bash
# Sets up, builds and runs the game: in a window when a display is there, otherwise the headless
# demo, which prints a summary. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target squadsurge
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/bin/squadsurge "$@"
fi
echo "No display found: running the headless demo."
exec build/bin/squadsurge --headless --demo "$@"
