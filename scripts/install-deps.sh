#!/bin/sh
# Installs the Debian packages the build, the tests and the game need; quick
# when they are all present already.
set -e
PKGS="cmake ninja-build g++ clang lld libclang-rt-14-dev pkg-config \
libsdl2-dev libgl-dev libgl1-mesa-dri libfreetype-dev fonts-dejavu-core fonts-liberation2 \
libjpeg62-turbo-dev libvorbis-dev libogg-dev libqhull-dev libmeshoptimizer-dev \
libgtest-dev libgmock-dev libbenchmark-dev libboost-dev libfcl-dev libeigen3-dev xvfb xauth"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y -qq --no-install-recommends $missing
