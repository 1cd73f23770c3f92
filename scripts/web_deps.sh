#!/usr/bin/env bash
# Builds the libraries of the browser build once, with Debian's emscripten, from Debian's own
# source packages, and prints the folder that holds them (include/, lib/):
#
#   SDL2 (libsdl2), SDL2_mixer (libsdl2-mixer: no music decoders, the game makes its sounds),
#   Bullet (bullet: the collision, dynamics and maths libraries) and SQLite (sqlite3: its
#   amalgamation, made on the host with tclsh, compiled without threads).
#
# The header-only libraries (glm, fmt, nlohmann-json, stb) are the host's, linked in by name
# only: /usr/include itself never joins the browser build's include path.
#
# The folder is kept in $HOOPCRAFT_WEB_CACHE (default ~/.cache/hoopcraft/web), named after
# this script, the compiler and the source versions, so a change to any of them builds anew
# and an unchanged one is reused. Several builds at once wait for each other. Nothing comes
# from outside Debian's archive; emscripten's own ports (which download) are not used.
# Needs what `scripts/setup.sh --web` installs.
set -euo pipefail
cd "$(dirname "$0")/.."

cache_root=${HOOPCRAFT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hoopcraft/web}
jobs=$(nproc)
((jobs > 6)) && jobs=6
export NODE_PATH=/usr/share/nodejs
packages=(libsdl2 libsdl2-mixer bullet sqlite3)

say() { echo "web deps: $*" >&2; }

# The .dsc that `apt-get source` would fetch for each package names its exact version.
dsc_names=$(for p in "${packages[@]}"; do
  apt-get source --print-uris -qq "$p" | awk '$2 ~ /\.dsc$/ { print $2 }'
done)
if [[ $(wc -l <<<"$dsc_names") -ne ${#packages[@]} ]]; then
  say "apt-get source cannot find ${packages[*]}: run scripts/setup.sh --web (it adds the deb-src entry)"
  exit 1
fi
key=$({
  cat "$0"
  emcc --version | head -n 1
  echo "$dsc_names"
} | sha256sum | cut -c1-16)
prefix=$cache_root/deps-$key

mkdir -p "$cache_root"
exec 9>"$cache_root/lock"
flock 9
if [[ -f "$prefix/complete" ]]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache_root/build-$key.XXXXXX")
trap 'rm -rf "$work"' EXIT
out=$work/prefix
mkdir -p "$out/include" "$out/lib" "$work/src" "$work/logs"
say "building SDL2, SDL2_mixer, Bullet and SQLite for the browser into $prefix (once; logs in $work/logs while it runs)"
(cd "$work/src" && apt-get source -qq "${packages[@]}" >"$work/logs/apt-get-source.log" 2>&1)
source_dir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# Runs a step with its output in a log, which is shown when it fails.
step() {  # NAME COMMAND...
  local name=$1
  shift
  local started=$SECONDS
  if ! "$@" >"$work/logs/$name.log" 2>&1; then
    say "$name failed; the end of its log:"
    tail -n 40 "$work/logs/$name.log" >&2
    return 1
  fi
  say "$name: $((SECONDS - started)) s"
}

cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out"
)

build_sdl() {
  # No threads: the game's browser build runs on the page's one thread.
  emcmake cmake -S "$(source_dir libsdl2)" -B "$work/sdl" "${cmake_common[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF &&
    cmake --build "$work/sdl" -j"$jobs" && cmake --install "$work/sdl"
}

build_mixer() {
  # Every codec off: the game hands the mixer PCM it made itself.
  emcmake cmake -S "$(source_dir libsdl2-mixer)" -B "$work/mixer" "${cmake_common[@]}" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=OFF \
    -DSDL2_DIR="$out/lib/cmake/SDL2" &&
    cmake --build "$work/mixer" -j"$jobs" && cmake --install "$work/mixer"
}

build_bullet() {
  local source
  source=$(source_dir bullet)
  # Single precision, as Debian's libbullet-dev.
  emcmake cmake -S "$source" -B "$work/bullet" "${cmake_common[@]}" -DBUILD_SHARED_LIBS=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF &&
    cmake --build "$work/bullet" -j"$jobs" --target BulletDynamics BulletCollision LinearMath &&
    for lib in BulletDynamics BulletCollision LinearMath; do
      cp "$work/bullet/src/$lib/lib$lib.a" "$out/lib/"
    done &&
    (cd "$source/src" && find . -name '*.h' -exec install -D -m 644 {} "$out/include/bullet/{}" \;)
}

build_sqlite() {
  local source
  source=$(source_dir sqlite3)
  mkdir -p "$work/sqlite" &&
    (cd "$work/sqlite" && "$source/configure" --disable-tcl && make sqlite3.c) &&
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
      -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o" &&
    emar rcs "$out/lib/libsqlite3.a" "$work/sqlite/sqlite3.o" &&
    cp "$work/sqlite/sqlite3.h" "$out/include/"
}

# SDL's configure is a long row of one-core checks: the others build meanwhile.
step sdl2 build_sdl && step sdl2_mixer build_mixer &
sdl=$!
step bullet build_bullet &
bullet=$!
step sqlite build_sqlite &
sqlite=$!
failed=0
for job in $sdl $bullet $sqlite; do wait "$job" || failed=1; done
((failed == 0)) || exit 1

mkdir -p "$out/host-include"
for header in glm fmt nlohmann stb; do
  if [[ ! -d /usr/include/$header ]]; then
    say "/usr/include/$header is missing: run scripts/setup.sh"
    exit 1
  fi
  ln -s "/usr/include/$header" "$out/host-include/$header"
done
echo "$dsc_names" >"$out/sources"
touch "$out/complete"
rm -rf "$prefix"
mv "$out" "$prefix"
say "done"
echo "$prefix"
