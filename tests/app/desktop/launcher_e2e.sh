#!/usr/bin/env bash
# First start on an empty program folder: the demo day is accepted and copied in. Then the
# desktop program starts Quillet from its menu: Quillet.exe lies in the program folder and a
# stand-in "wine" on the PATH writes down the folder it was started in and its arguments.
# Usage: launcher_e2e.sh TARNWICK X11_WINDOW
set -euo pipefail
tarnwick=$1
xw=$2
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export TARNWICK_HOME=$work/ホーム HOME=$work/user
mkdir -p "$TARNWICK_HOME" "$HOME" "$work/bin"
printf 'MZ' >"$TARNWICK_HOME/Quillet.exe"
printf '#!/bin/sh\nprintf "%%s|%%s\\n" "$PWD" "$*" >>"%s"\n' "$work/wine.log" >"$work/bin/wine"
chmod +x "$work/bin/wine"
export PATH=$work/bin:$PATH

fail() { echo "FAIL: $*" >&2; exit 1; }

"$tarnwick" >"$work/tarnwick.log" 2>&1 &
pid=$!
# The first start offers the bundled demo day; Return takes the default answer, yes.
ask=$("$xw" find "tarnwick" 30 "$pid") || fail "no demo-day question on the first start"
"$xw" keys "$ask" Return
win=$("$xw" find "Tarnwick for PAT v50" 30 "$pid") || fail "no main window"
[ -f "$TARNWICK_HOME/pat/De-571.jra" ] || fail "the demo day was not copied into the program folder"
grep -aq "/pat/" "$TARNWICK_HOME/Tarnwick.ini" || fail "the settings do not read the copied demo day"
# ｵﾌﾟｼｮﾝ(&O) opens on its first enabled item, "PAT起動"; one up from there wraps round to the last,
# "Quillet".
for _ in $(seq 1 100); do
  "$xw" keys "$win" alt+o
  "$xw" keys "$win" Up Return
  [ -s "$work/wine.log" ] && break
  "$xw" keys "$win" Escape Escape
done
[ -s "$work/wine.log" ] || fail "Quillet was not started"
expected="$TARNWICK_HOME|$TARNWICK_HOME/Quillet.exe"
[ "$(head -n 1 "$work/wine.log")" = "$expected" ] || fail "wine got '$(head -n 1 "$work/wine.log")', expected '$expected'"
"$xw" close "$win"
"$xw" gone "$win" 30 || fail "the window did not close"
wait "$pid" || fail "tarnwick exited with an error"
pid=
echo "launcher end to end: ok"
