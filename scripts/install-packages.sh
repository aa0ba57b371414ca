#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# (openbox: the window manager of the tests that run the programs as on a
# user's desktop; x11-utils: xprop, with which ./run looks for a window
# manager; xdotool: the pointer input and keys of the tests that click, move
# and type as a user does, through the X server.)
set -euo pipefail

packages=(
  cmake ninja-build make g++ pkg-config dpkg-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev zlib1g-dev libjpeg62-turbo-dev
  libjpeg-turbo-progs
  googletest libgtest-dev libgmock-dev
  wine wine64 fonts-wine
  xvfb xauth x11-apps x11-utils xdotool imagemagick fonts-wqy-microhei
  openbox
  iproute2 util-linux python3 procps
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
