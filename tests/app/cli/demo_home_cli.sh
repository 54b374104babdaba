#!/usr/bin/env bash
# tarnwick-cli demo-home: the settings of a fresh demo home, and a usage error without --home.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/demo"
cd "$work"
"$cli" demo-home --demo demo --home home >"$work/out.txt"
ini=$work/home/Tarnwick.ini
[ "$(cat "$work/out.txt")" = "$ini" ] || fail "printed $(cat "$work/out.txt")"
for line in "PatDir=$work/home/pat/" "OddsDir=$work/home/pat/" "SaveDir=$work/home/save/" "PatBet=$work/home/bet/" \
            "Vorn=$work/home/vorn/" "KsInfo=1" "PatType=0" "Tarnwick for PAT v50" "Version=5.0.6"; do
  grep -qxF "$line"$'\r' "$ini" || fail "missing line $line"
done
[ "$(grep -c $'\r$' "$ini")" = "$(wc -l <"$ini")" ] || fail "not every line ends in CR LF"
status=0
"$cli" demo-home --demo demo 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "missing --home gave status $status"
echo "demo-home: ok"
