#!/usr/bin/env bash
# Builds the C/C++ libraries the browser build links (SDL2, Bullet, FreeType, SDL2_ttf, SDL2_mixer)
# from Debian's own source packages with Emscripten, into a cache outside the clone, so that a
# fresh clone on the same machine reuses it. The cache folder is named after the source package
# versions, the emcc version and the build recipe, and is used only once every library is installed.
# Prints the install prefix as the last line of its output.
# Environment: SQUADSURGE_WEB_CACHE (default ~/.cache/squadsurge/web-deps), SQUADSURGE_WEB_JOBS.
set -euo pipefail
cache_root="${SQUADSURGE_WEB_CACHE:-$HOME/.cache/squadsurge/web-deps}"
jobs="${SQUADSURGE_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Bump when a build option below changes, so that the cache is built again.
recipe=1
# The game is a threaded build (see docs/web.md): every object it links is compiled for shared memory.
thread_flags="-pthread"
sources=(libsdl2 bullet freetype libsdl2-ttf libsdl2-mixer)
# emcc's JS optimizer needs Debian's node modules (acorn) even when another node comes first.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

log() { echo "web-deps: $*" >&2; }

sudo_cmd() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }

# apt-get source needs a deb-src entry for the suites the deb entries use.
ensure_deb_src() {
  if apt-get source --print-uris "${sources[0]}" >/dev/null 2>&1; then return; fi
  log "adding deb-src entries for the installed suites"
  local list=/etc/apt/sources.list.d/squadsurge-src.sources
  local tmp; tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" && "$f" != "$list" ]] || continue
    # Each stanza of a deb822 file, restricted to debian.org archives, becomes a deb-src stanza.
    awk 'BEGIN{RS="";ORS="\n\n"} /Types:[^\n]*deb/ && /debian\.org/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  if [[ ! -s "$tmp" && -f /etc/apt/sources.list ]]; then
    grep -E '^deb [^#]*debian\.org' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      >"${tmp}.list" || true
    sudo_cmd install -m 644 "${tmp}.list" /etc/apt/sources.list.d/squadsurge-src.list
  else
    sudo_cmd install -m 644 "$tmp" "$list"
  fi
  rm -f "$tmp" "${tmp}.list"
  sudo_cmd apt-get update -qq
}

versions_key() {
  {
    apt-get source --print-uris "${sources[@]}" 2>/dev/null | grep -o "'[^']*\.dsc'" | sort
    emcc --version 2>/dev/null | sed -n 1p
    echo "recipe $recipe $thread_flags"
  } | sha256sum | cut -c1-16
}

# Configures, builds and installs one unpacked source tree into the prefix.
build_one() {
  local name="$1" src="$2"; shift 2
  log "building $name"
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$thread_flags" -DCMAKE_CXX_FLAGS="$thread_flags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "$@" >"$work/$name-configure.log" 2>&1 || { tail -30 "$work/$name-configure.log" >&2; return 1; }
  cmake --build "$work/build-$name" -j "$jobs" >"$work/$name-build.log" 2>&1 \
    || { tail -30 "$work/$name-build.log" >&2; return 1; }
  cmake --install "$work/build-$name" >"$work/$name-install.log" 2>&1 \
    || { tail -30 "$work/$name-install.log" >&2; return 1; }
}

unpacked() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -1; }

ensure_deb_src
key="$(versions_key)"
dest="$cache_root/$key"
if [[ -f "$dest/complete" ]]; then
  echo "$dest/prefix"
  exit 0
fi

# One build at a time per cache; the second waits and then finds the first one's result.
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9
if [[ -f "$dest/complete" ]]; then echo "$dest/prefix"; exit 0; fi
rm -rf "$dest"
work="$dest/work"
prefix="$dest/prefix"
mkdir -p "$work/src" "$prefix"
start=$SECONDS
(cd "$work/src" && apt-get source --download-only -qq "${sources[@]}" >/dev/null 2>&1)
for archive in "$work"/src/*.orig.tar.*; do
  case "$archive" in *.asc) continue ;; esac
  tar -xf "$archive" -C "$work/src"
done

# Waits for the background builds PIDS...; fails when any of them failed.
wait_all() {
  local failed=0 pid
  for pid in "$@"; do wait "$pid" || failed=1; done
  return "$failed"
}

# SDL2, Bullet and FreeType need nothing from each other, and SDL2_ttf and SDL2_mixer only SDL2 and
# FreeType: each group builds at once, so that one library's configure step, which runs on one core
# with emcc's slow checks, overlaps another's compiling.
build_one sdl2 "$(unpacked 'SDL2-*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF &
sdl2=$!
build_one bullet "$(unpacked 'bullet3-*')" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF &
bullet=$!
build_one freetype "$(unpacked 'freetype-*')" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
freetype=$!
wait_all "$sdl2" "$bullet" "$freetype"
build_one sdl2_ttf "$(unpacked 'SDL2_ttf-*')" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF &
ttf=$!
build_one sdl2_mixer "$(unpacked 'SDL2_mixer-*')" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF &
mixer=$!
wait_all "$ttf" "$mixer"

# The cache is used only once this marker exists, so an interrupted build is never reused.
rm -rf "$work"
echo "built in $((SECONDS - start)) s with $jobs jobs" >"$dest/complete"
log "built in $((SECONDS - start)) s into $dest"
echo "$prefix"
