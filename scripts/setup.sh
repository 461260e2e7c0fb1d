#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Does nothing when all are present.
# Usage: scripts/setup.sh [--test] [--web]
#   --test adds what only the test suite needs (Xvfb, a JDK, and the browser build's tools: its
#          tests run in a real browser); --web what the browser build needs: Emscripten, the
#          source-package tools for its dependencies, fonttools, Chromium and node for its tests.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev fonts-ipafont-gothic fonts-lato fonts-league-spartan
  libepoxy-dev libgl1-mesa-dri libbullet-dev libglm-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcurl4-openssl-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-matplotlib
)
web_packages=(emscripten dpkg-dev xz-utils fonttools python3 chromium nodejs)
for arg in "$@"; do
  case "$arg" in
    --test) packages+=(xvfb xauth clang-14 libclang-rt-14-dev default-jdk-headless "${web_packages[@]}") ;;
    --web) packages+=("${web_packages[@]}") ;;
  esac
done
# Debian's npm, unless a node install brought its own.
if [[ " ${packages[*]} " == *" nodejs "* ]] && ! command -v npm >/dev/null; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
