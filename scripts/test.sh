#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite (unit, window-model, Qt, X11 under
# Xvfb, browser, LZH interoperability and fuzz smoke runs). Ends with ctest's summary line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" "$build"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
