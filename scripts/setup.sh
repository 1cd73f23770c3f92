#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Hoopcraft need.
# Safe to run again: it asks apt only for what is missing and says nothing when all is there.
set -euo pipefail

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

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
