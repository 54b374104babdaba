#!/usr/bin/env bash
# A user's day in the real desktop program under Xvfb, on a copy of the demo day: set the amount
# with the keypad, choose a meeting and a race with the selectors, add a bet from the race card,
# save the bet file, step to the previous race (18 rows) and open its results, close. The bet file
# must hold the bet and the settings file the positions.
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
ini=$TARNWICK_HOME/Tarnwick.ini
# The race card beside the main window rather than over it (no window manager places it here).
printf 'frmDenLeft=7500\r\nfrmDenTop=0\r\n' >>"$ini"

"$tarnwick" >"$work/run.log" 2>&1 &
pid=$!
win=$("$xw" find "Tarnwick for PAT v50" 30 "$pid") || fail "no main window"

# Prints the screen point at the centre of the child of window $1 that lies at the given place
# (relative to that window) with the given size, as the fixed layout puts it.
centre_of() {
  local parent=$1 want_x=$2 want_y=$3 want_w=$4 want_h=$5 px py pw ph id x y w h
  read -r px py pw ph < <("$xw" geometry "$parent")
  while read -r id x y w h; do
    if [ $((x - px)) = "$want_x" ] && [ $((y - py)) = "$want_y" ] && [ "$w" = "$want_w" ] && [ "$h" = "$want_h" ]; then
      echo "$((x + w / 2)) $((y + h / 2))"
      return 0
    fi
  done < <("$xw" children "$parent")
  return 1
}
press() {  # press NAME WINDOW X Y W H [BUTTON]
  local at
  at=$(centre_of "$2" "$3" "$4" "$5" "$6") || fail "no $1 where the layout puts it"
  # shellcheck disable=SC2086
  "$xw" click $at "${7:-1}"
  sleep 0.3
}

# The amount: Ｃ, then ２ (the keys type hundreds of yen) gives 200 yen. The keypad keeps to the
# window's right edge: a window wider than its 491-pixel design for the bet list moves it along.
read -r _ _ ww _ < <("$xw" geometry "$win")
wider=$((ww - 491))
press "keypad Ｃ" "$win" $((424 + wider)) 175 50 22
press "keypad ２" "$win" $((424 + wider)) 152 24 22

# The first meeting (one wheel step on Combo1), then race 11 (eleven steps on Combo2).
press Combo1 "$win" 256 21 73 22 5
for _ in $(seq 11); do press Combo2 "$win" 336 21 49 22 5; done

# The race card opens on 東京 race 11 of the demo day.
card=$("$xw" find "東京 99年 10月 24日 4回 7日" 30 "$pid") || fail "the race card did not open"
read -r cx cy cw ch < <("$xw" geometry "$card")
[ "$cx" = 500 ] || fail "race card at x=$cx, expected the stored 500"
# Mark the win odds of horse 5 (row 5; rows are 17 pixels from y 56) and add it as a bet.
"$xw" click $((cx + 446)) $((cy + 56 + 17 * 5))
sleep 0.3
# On the screen the cell just clicked is the selection colour inside the current-cell frame (left
# of its right-aligned odds).
shown=$(import -window root png:- | convert - -format "%[hex:p{$((cx + 428)),$((cy + 56 + 17 * 5))}]" info:)
[ "$shown" = 00FFFF ] || fail "the clicked cell shows #$shown, not the selection colour #00FFFF"
press 買目追加 "$card" 562 19 28 27

# Save the bet file (the second button of the first tool bar).
press 保存 "$win" 29 20 24 23
bet=$TARNWICK_HOME/bet/99102401.bet
for _ in $(seq 50); do [ -s "$bet" ] && break; sleep 0.1; done
[ -s "$bet" ] || { ls -la "$TARNWICK_HOME/bet" >&2; fail "no bet file $bet"; }
lines=$(iconv -f CP932 -t UTF-8 "$bet" | tr -d '\r' | grep -c 'R  ' || true)
[ "$lines" = 1 ] || fail "expected one bet line, found $lines"
line=$(iconv -f CP932 -t UTF-8 "$bet" | tr -d '\r' | grep 'R  ')
echo "bet line: $line"
[[ "$line" == " 11R  単勝  "* ]] || fail "not a win bet on race 11: $line"
read -r -a fields <<<"$line"
[ "${fields[2]}" = 05 ] || fail "horse ${fields[2]}, expected 05"
[ "${fields[3]}" = 2.6 ] || fail "odds ${fields[3]}, expected 2.6"
[ "${fields[4]}" = 200 ] || fail "amount ${fields[4]}, expected 200"

# 前 on the race card steps back to race 10, the day's 18-runner race: the card grows to 18 rows.
press 前のレース "$card" 2 19 28 27
for _ in $(seq 50); do
  read -r cx cy cw ch < <("$xw" geometry "$card")
  [ "$ch" -ge 436 ] && break
  sleep 0.1
done
[ "$ch" -ge 436 ] || fail "after 前 the race card is ${cw}x${ch}, expected at least the 18-runner height 436"
# Race 10 has been run: its results open from the race card's 成績 button.
press 成績 "$card" 336 19 28 27
results=$("$xw" find "成績表" 30 "$pid") || fail "the results window did not open"
echo "results window: $results"

# Close the program from the main window; the settings keep the amount and both windows' places.
"$xw" close "$win" || fail "could not send the close request"
"$xw" gone "$win" 30 || fail "the main window did not close"
wait "$pid" || fail "tarnwick exited with an error"
pid=
for line in 'Money=200' 'frmMainTop=0' 'frmMainLeft=0' 'frmDenLeft=7500' 'frmDenTop=0'; do
  grep -qxF "$line"$'\r' "$ini" || fail "Tarnwick.ini lacks $line"
done
echo "desktop user end to end: ok"
