#!/usr/bin/env bash
# Starts the real desktop program under Xvfb with an empty program folder, declines the demo day,
# checks the caption and
# the window size, refuses a second start, closes the window as a window manager would, and
# checks that the settings file was written. Usage: desktop_e2e.sh TARNWICK X11_WINDOW
set -euo pipefail
[ -n "${TW_TRACE:-}" ] && set -x
tarnwick=$1
xw=$2
work=$(mktemp -d)
trap 'kill "${pid:-}" "${pid2:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export TARNWICK_HOME=$work/home
export HOME=$work/user
mkdir -p "$HOME"

fail() { echo "FAIL: $*" >&2; exit 1; }

"$tarnwick" >"$work/first.log" 2>&1 &
pid=$!
# With no settings file the program first offers the bundled demo day; closing the question says no.
ask=$("$xw" find "tarnwick" 30 "$pid") || fail "no demo-day question on the first start"
"$xw" close "$ask"
win=$("$xw" find "Tarnwick for PAT v50" 30 "$pid") || fail "no window with the caption 'Tarnwick for PAT v50'"
echo "main window: $win"
xwininfo -id "$win" | grep -q 'Tarnwick for PAT v50' || fail "xwininfo does not see the caption"
read -r x y w h < <("$xw" geometry "$win")
# The design height; at least the design width, wider where the bet list's columns need it.
[ "$w" -ge 491 ] && [ "$h" = 331 ] || fail "window size ${w}x${h}, expected 331 high and at least 491 wide"
[ -f "$TARNWICK_HOME/Tarnwick.ini" ] && fail "settings written before the end"
[ -d "$TARNWICK_HOME/Txt" ] || fail "Txt folder missing"
[ -e "$TARNWICK_HOME/pat" ] && fail "the demo day was copied although the question was declined"

if [ -n "${TW_SCREENSHOT:-}" ]; then
  sleep 1
  import -window root "$TW_SCREENSHOT"
fi

# A second start is refused with "実行されています" and leaves nothing behind.
"$tarnwick" >"$work/second.log" 2>&1 &
pid2=$!
box=$("$xw" find "tarnwick" 30 "$pid2") || fail "the second start showed no message"
[ -f "$TARNWICK_HOME/Tarnwick.ini" ] && fail "the second start wrote the settings file"
"$xw" close "$box"
wait "$pid2" || fail "the second start did not end cleanly"
pid2=
kill -0 "$pid" || fail "the first instance died"

"$xw" close "$win" || fail "could not send the close request"
"$xw" gone "$win" 30 || fail "the window did not close"
wait "$pid" || fail "tarnwick exited with an error"
pid=
ini=$TARNWICK_HOME/Tarnwick.ini
[ -f "$ini" ] || fail "Tarnwick.ini was not written"
head -c 22 "$ini" | cmp -s - <(printf 'Tarnwick for PAT v50\r\n') || fail "first line of Tarnwick.ini"
grep -q $'^frmMainTop=[0-9]*\r$' "$ini" || fail "no frmMainTop line"
grep -q $'^Money=\r$' "$ini" || fail "no empty Money line (no settings file before)"
[ "$(stat -c %a "$ini")" = 600 ] || fail "Tarnwick.ini is not owner-only"

# A second run reads the file: title by PatType, placed at the stored position, which it stores again.
printf 'Tarnwick for PAT95\r\nPatType=2\r\nfrmMainTop=1500\r\nfrmMainLeft=3000\r\nMoney=700\r\n' >"$ini"
"$tarnwick" >"$work/third.log" 2>&1 &
pid=$!
win=$("$xw" find "Tarnwick for PAT95" 30 "$pid") || fail "no window with the caption 'Tarnwick for PAT95'"
read -r x y w h < <("$xw" geometry "$win")
[ "$x" = 200 ] && [ "$y" = 100 ] || fail "window at $x,$y, expected 200,100"
"$xw" close "$win"
"$xw" gone "$win" 30 || fail "the window did not close"
wait "$pid" || fail "tarnwick exited with an error"
pid=
for line in 'PatType=2' 'frmMainTop=1500' 'frmMainLeft=3000' 'Money=700' '[JRA PAT for Win 95]'; do
  grep -qxF "$line"$'\r' "$ini" || fail "missing line $line"
done
echo "desktop end to end: ok"
