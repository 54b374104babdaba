#!/usr/bin/env bash
# Builds the Debian package: a release build of the two programs and their installed files in its own
# build folder, then `cpack -G DEB`. The package's library dependencies come from dpkg-shlibdeps.
# Usage: scripts/package.sh [output-dir]   (default: the repository folder)
# Install the result with: apt-get install ./tarnwick_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root}" && cd "${1:-$root}" && pwd)
build=${PACKAGE_BUILD_DIR:-$root/build-package}
for tool in cmake ninja dpkg-shlibdeps dpkg-deb rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing; run scripts/setup.sh as root first" >&2; exit 1; }
done
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=$root
compilers=()
if command -v clang++-14 >/dev/null; then
  compilers=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=OFF -DTW_NO_FUZZ=ON "${compilers[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB -B "$build/deb" >/dev/null)
deb=$(ls "$build"/deb/tarnwick_*.deb)
cp "$deb" "$out/"
echo "$out/$(basename "$deb")"
