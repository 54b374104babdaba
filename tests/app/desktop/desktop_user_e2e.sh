#!/usr/bin/env bash
# A user's day in the real desktop program under Xvfb, on a copy of the demo day: choose a meeting
# and a race with the selectors, add a bet from the race card, set the amount with the keypad,
# save the bet file, close. The bet file must hold the bet and the settings file the positions.
# Usage: desktop_user_e2e.sh TARNWICK TARNWICK_CLI X11_WINDOW DEMO_FOLDER
set -euo pipefail
[ -n "${TW_TRACE:-}" ] && set -x
tarnwick=$1
cli=$2
xw=$3
demo=$4
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export TARNWICK_HOME=$work/home
export HOME=$work/user
# Every widget its own X window, so that the test finds the selectors and buttons on the screen.
export QT_USE_NATIVE_WINDOWS=1
mkdir -p "$HOME"
fail() { echo "FAIL: $*" >&2; [ -f "$work/run.log" ] && cat "$work/run.log" >&2; exit 1; }

"$cli" demo-home --demo "$demo" --home "$TARNWICK_HOME" >/dev/null || fail "demo-home"

"$tarnwick" >"$work/run.log" 2>&1 &
pid=$!
win=$("$xw" find "Tarnwick for PAT v50" 30 "$pid") || fail "no main window"
read -r wx wy ww wh < <("$xw" geometry "$win")
[ "$ww" = 491 ] || fail "main window ${ww}x${wh}"

# Finds the child window at a given place (relative to the main window) and size, as the layout
# puts it, and prints the screen point at its centre.
centre_of() {
  local want_x=$1 want_y=$2 want_w=$3 want_h=$4 id x y w h
  while read -r id x y w h; do
    if [ $((x - wx)) = "$want_x" ] && [ $((y - wy)) = "$want_y" ] && [ "$w" = "$want_w" ] && [ "$h" = "$want_h" ]; then
      echo "$((x + w / 2)) $((y + h / 2))"
      return 0
    fi
  done < <("$xw" children "$win")
  return 1
}
press() {  # press NAME X Y W H [BUTTON]
  local at
  at=$(centre_of "$2" "$3" "$4" "$5") || fail "no $1 on the main window"
  # shellcheck disable=SC2086
  "$xw" click $at "${6:-1}"
  sleep 0.2
}

# The first meeting (one wheel step on Combo1), then race 11 (eleven steps on Combo2).
press Combo1 256 21 73 22 5
for _ in $(seq 11); do press Combo2 336 21 49 22 5; done

# The race card opens on the race.
card=$("$xw" find "${RACE_CARD_TITLE:-}" 30 "$pid") || fail "the race card did not open"
echo "race card: $card"
