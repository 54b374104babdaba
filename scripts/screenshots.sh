#!/usr/bin/env bash
# Draws every window of the desktop program into a folder as PNG files (default: docs/screenshots),
# on the bundled demo day and, for the season window, on a generated season of saved archives.
# Needs no display (tools/baseline/draw_windows.sh draws on Qt's offscreen platform).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots}
"$root/scripts/setup.sh" "$build" tarnwick tarnwick-cli tarnwick-fixture
"$root/tools/baseline/draw_windows.sh" "$build" "$out"
