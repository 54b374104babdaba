#!/usr/bin/env bash
# Draws every window of the desktop program into a folder as PNG files (default: docs/screenshots),
# on the bundled demo day and, for the season window, on a generated season of saved archives.
# Needs no display: the windows are drawn on Qt's offscreen platform, with a desktop-sized screen
# (1920 x 1200) so that every window opens at the size that shows all of it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots}
"$root/scripts/setup.sh" "$build" tarnwick tarnwick-cli tarnwick-fixture
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/src/app/tarnwick-cli" demo-home --demo "$root/data/demo" --home "$work/home" >/dev/null
# Eight race days (four weekends) at two venues, saved as the program saves them.
"$build/tools/fixture/tarnwick-fixture" season --out "$work/season" --days 8 --archives \
  --date 20260103 --venues 5,9 --seed 7 >/dev/null
printf '{"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96}]}' \
  >"$work/screen.json"
TARNWICK_HOME="$work/home" QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" \
  "$build/src/app/tarnwick" --screenshots "$out" --season "$work/season"
