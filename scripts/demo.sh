#!/usr/bin/env bash
# Sets everything up and starts the desktop program on the bundled demo race day.
# The demo keeps its own program folder (settings, a copy of the day's PAT files, bets, Txt/)
# under build/demo-home, or under $TARNWICK_HOME when set, so it never touches a real user's settings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
# Only the two programs are built here, so the window comes up soon; scripts/test.sh builds the rest.
"$root/scripts/setup.sh" "$build" tarnwick tarnwick-cli
home=${TARNWICK_HOME:-$build/demo-home}
"$build/src/app/tarnwick-cli" demo-home --demo "$root/data/demo" --home "$home" >/dev/null
echo "demo: program folder $home (PAT files in $home/pat, bet files in $home/bet)" >&2
export TARNWICK_HOME=$home
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display found; starting under Xvfb (set DISPLAY to see the window)" >&2
  exec xvfb-run -a "$build/src/app/tarnwick" "$@"
fi
exec "$build/src/app/tarnwick" "$@"
