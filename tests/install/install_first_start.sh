#!/usr/bin/env bash
# The installed desktop program started as its menu entry starts it (the Exec line, PATH holding
# the prefix's bin/), with no TARNWICK_HOME: it works in ~/.local/share/tarnwick, offers the demo day
# on the first start, and on yes copies the installed demo day (not the source tree's) and shows the
# main window. Runs under Xvfb. Usage: install_first_start.sh BUILD_DIR SOURCE_DIR X11_WINDOW
. "$(dirname "$0")/lib.sh"
xw=$3
install_prefix
# A day file only the installed copy has, to tell it from the source tree's demo day.
cp "$prefix/share/tarnwick/demo/De-571.jra" "$prefix/share/tarnwick/demo/De-57Z.jra"

unset TARNWICK_HOME
export HOME=$work/user PATH=$prefix/bin:$PATH
mkdir -p "$HOME"
home=$HOME/.local/share/tarnwick
entry=$prefix/share/applications/org.tarnwick.Tarnwick.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$exec_line" ] || fail "no Exec line"

cd "$work"
# shellcheck disable=SC2086
$exec_line >"$work/tarnwick.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
ask=$("$xw" find "tarnwick" 30 "$pid") || { cat "$work/tarnwick.log" >&2; fail "no demo-day question on the first start"; }
"$xw" keys "$ask" Return
win=$("$xw" find "Tarnwick for PAT v50" 30 "$pid") || { cat "$work/tarnwick.log" >&2; fail "no main window"; }
[ -f "$home/Tarnwick.ini" ] || fail "no settings file in $home"
[ -f "$home/pat/De-57Z.jra" ] || fail "the demo day was not copied from the installed folder"
[ -d "$home/Txt" ] || fail "no Txt folder in $home"
"$xw" close "$win"
"$xw" gone "$win" 30 || fail "the window did not close"
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { cat "$work/tarnwick.log" >&2; fail "tarnwick did not end after its window closed"; }
wait "$pid" || fail "tarnwick exited with an error"
echo "first start of the installed program: ok"
