#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the game.
set -euo pipefail
packages=(
  build-essential cmake pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libvorbis-dev libogg-dev libpng-dev libgl-dev libegl-dev libgles-dev
  libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core libgtest-dev
  clang libclang-rt-14-dev
  # The X fonts SDL's message boxes draw with where no desktop dialog tool is.
  xfonts-base
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
