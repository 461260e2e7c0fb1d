#!/usr/bin/env bash
# Sets up, builds the game for the browser into build-web/ (index.html, game.js, game.wasm,
# game.data) and serves it on 127.0.0.1, printing the URL to open. --no-serve only builds.
# The first run builds the C/C++ dependencies from Debian's source packages (scripts/web-deps.sh);
# later runs reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
port="${SQUADSURGE_WEB_PORT:-8080}"
for arg in "$@"; do
  case "$arg" in
    --no-serve) serve=0 ;;
    *) echo "usage: scripts/web.sh [--no-serve]" >&2; exit 2 ;;
  esac
done
bash scripts/setup.sh --web
prefix="$(bash scripts/web-deps.sh | tail -1)"
# emcc's JS optimizer needs Debian's node modules (acorn) even when another node comes first.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSQUADSURGE_TESTS=OFF \
  -DSQUADSURGE_BENCH=OFF -DSQUADSURGE_WEB_DEPS="$prefix" "${launcher[@]}" >/dev/null
cmake --build build-web --target squadsurge_web
[[ $serve -eq 1 ]] || exit 0
exec python3 web/serve.py build-web "$port"
