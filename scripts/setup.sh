#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Hoopcraft need.
# Safe to run again: it asks apt only for what is missing and says nothing when all is there.
#
#   scripts/setup.sh          the native game, its tests and fuzzers
#   scripts/setup.sh --web    also the browser build (scripts/web.sh): emscripten, Chromium for
#                             its smoke test, and what `apt-get source` needs to unpack the
#                             sources of SDL2, SDL2_mixer, Bullet and SQLite, with a deb-src
#                             entry for the same Debian archive the packages come from
set -euo pipefail

web=false
case "${1:-}" in
  "") ;;
  --web) web=true ;;
  *) echo "usage: scripts/setup.sh [--web]" >&2; exit 2 ;;
esac

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libsqlite3-dev
  nlohmann-json3-dev libcli11-dev libfmt-dev libglm-dev libstb-dev libcurl4-openssl-dev
  fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # The loopback HTTP server of the remote-configuration and analytics-upload tests.
  libcpp-httplib-dev
  xvfb xauth libgl1-mesa-dri
  # Desktop notifications of the daily gift; their test runs a private session bus (dbus) with
  # a stand-in notification server (python3-dbusmock).
  libnotify-dev dbus python3-dbusmock
  # The fuzz targets (scripts/fuzz.sh): clang and its libFuzzer runtime.
  clang libclang-rt-14-dev
)
if $web; then
  packages+=(
    # The compiler and its node.js; Chromium runs the page's smoke test headless.
    emscripten nodejs chromium
    # apt-get source unpacks with dpkg-source; SQLite makes its one-file amalgamation with tclsh.
    dpkg-dev tcl
  )
fi

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

updated=false
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  updated=true
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
$web || exit 0

# `apt-get source` needs a deb-src entry. It is made from the deb entries already there (the
# deb822 files of sources.list.d, or the one-line sources.list), so the sources come from the
# very archive, suites and components the packages do.
has_deb_src() {
  grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list \
    /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}
write_entries() {  # FILE TEXT
  [[ -n "$2" ]] || return 0
  echo "Adding $1 (the sources of the same archive, for apt-get source)"
  printf '# Made by scripts/setup.sh --web: the browser build unpacks SDL2, SDL2_mixer, Bullet and\n# SQLite from their Debian source packages.\n%s\n' "$2" |
    "${sudo_cmd[@]}" tee "$1" >/dev/null
}
if ! has_deb_src; then
  # deb822: each enabled paragraph whose Types name deb, with deb-src as its only type.
  paragraphs=$(
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$f" ]] || continue
      awk 'BEGIN { RS = "" }
           {
             n = split($0, lines, "\n"); deb = 0; off = 0; out = ""
             for (i = 1; i <= n; i++) {
               line = lines[i]
               if (line ~ /^Types:/) {
                 if (line ~ /[: ]deb( |$)/) deb = 1
                 line = "Types: deb-src"
               }
               if (line ~ /^Enabled:[ \t]*no/) off = 1
               out = out line "\n"
             }
             if (deb && !off) printf "\n%s", out
           }' "$f"
    done
  )
  # One-line format: each deb line again as deb-src, options and all.
  lines=$(sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
    /etc/apt/sources.list.d/*.list 2>/dev/null || true)
  if [[ -z "$paragraphs$lines" ]]; then
    echo "setup: found no deb entry in /etc/apt to make a deb-src entry from" >&2
    exit 1
  fi
  write_entries /etc/apt/sources.list.d/hoopcraft-deb-src.sources "$paragraphs"
  write_entries /etc/apt/sources.list.d/hoopcraft-deb-src.list "$lines"
  updated=false
fi
# The source indexes come with an update; one is due when the entry is new.
if ! $updated && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
