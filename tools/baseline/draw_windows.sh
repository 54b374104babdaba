#!/usr/bin/env bash
# Draws every window of the desktop program into OUT_DIR as PNG files: on the bundled demo day and,
# for the season window, on a generated season of saved archives. Needs no display: the windows are
# drawn on Qt's offscreen platform, with a desktop-sized screen (1920 x 1200) so that every window
# opens at the size that shows all of it. The program folder has the same path in every run (the
# settings dialog shows it), so two drawings of the same program are equal pixel for pixel.
# Usage: draw_windows.sh BUILD_DIR OUT_DIR [DEMO_DIR]
set -euo pipefail
build=$1
out=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
demo=${3:-$root/data/demo}
# One fixed path for every user and machine: the settings dialog's pictures show it.
place=/tmp/tarnwick-drawn-windows
mkdir -p "$place"
[ -O "$place" ] && [ ! -L "$place" ] || { echo "draw_windows: $place belongs to another user" >&2; exit 1; }
exec 9>"$place.lock"
flock 9
rm -rf "${place:?}"/*
trap 'rm -rf "${place:?}"/*' EXIT
mkdir -p "$out"
mkdir -m 0700 "$place/runtime"
"$build/src/app/tarnwick-cli" demo-home --demo "$demo" --home "$place/home" >/dev/null
# Eight race days (four weekends) at two venues, saved as the program saves them.
"$build/tools/fixture/tarnwick-fixture" season --out "$place/season" --days 8 --archives \
  --date 20260103 --venues 5,9 --seed 7 >/dev/null
printf '{"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200, "logicalDpi": 96}]}' \
  >"$place/screen.json"
# Qt's offscreen platform says for each window raise that it cannot; nothing else is expected.
TARNWICK_HOME="$place/home" QT_QPA_PLATFORM="offscreen:configfile=$place/screen.json" \
  XDG_RUNTIME_DIR="$place/runtime" \
  "$build/src/app/tarnwick" --screenshots "$out" --season "$place/season" 2> >(grep -v 'This plugin does not support' >&2)
