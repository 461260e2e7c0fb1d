#!/usr/bin/env bash
# Sets up, builds and runs the game: in a window when a display is there, otherwise headless,
# printing a summary of the run. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target squadsurge
# The stages are still being built; until they are, the runtime's demo scene is what runs.
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/bin/squadsurge --demo "$@"
fi
echo "No display found: running the headless demo."
exec build/bin/squadsurge --headless --demo --frames 600 "$@"
