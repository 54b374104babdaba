#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for Tarnwick and builds it. Safe to run again: packages
# that are present are not installed twice, and the build is incremental.
# Usage (as root for the package step): scripts/setup.sh [build-dir [target...]]
# With targets, only those are built (scripts/demo.sh builds just the two programs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift $(($# > 0 ? 1 : 0))
targets=("$@")

packages=(
  build-essential cmake ninja-build ccache pkg-config clang-14 clang-format-14 libclang-rt-14-dev lld-14
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev liblhasa-dev libxdo-dev libxres-dev libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcli11-dev fonts-ipafont-gothic qt6-translations-l10n
  xvfb xauth x11-utils imagemagick chromium chromium-driver lhasa jlha-utils python3
  zlib1g-dev librsvg2-bin desktop-file-utils appstream dpkg-dev man-db groff-base poppler-utils
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these packages are missing; run as root to install them: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=$root
# TW_CMAKE_ARGS adds options of this build folder (the test command's sanitizer build uses it).
read -r -a extra <<<"${TW_CMAKE_ARGS:-}"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${extra[@]}" >/dev/null
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
else
  cmake --build "$build" -j "$(nproc)"
fi
