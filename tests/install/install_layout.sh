#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: every file in its place and nothing else, the installed
# tarnwick-cli runs a race of the installed demo day, and desktop-file-validate and appstreamcli accept
# the menu entry and the metainfo. Usage: install_layout.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/lib.sh"
install_prefix
id=org.tarnwick.Tarnwick

expected=(
  bin/tarnwick
  bin/tarnwick-cli
  share/tarnwick/help/index.html
  share/tarnwick/help/keywords.html
  share/tarnwick/demo/De-571.jra
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/tarnwick.1.gz
  share/man/man1/tarnwick-cli.1.gz
  share/bash-completion/completions/tarnwick-cli
)
sizes=(16 22 24 32 48 64 128 256)
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/$id.png"); done
for f in "${expected[@]}"; do [ -f "$prefix/$f" ] || fail "missing $f"; done
[ -x "$prefix/bin/tarnwick" ] && [ -x "$prefix/bin/tarnwick-cli" ] || fail "the programs are not executable"

# Nothing else: no test programs, libraries or headers.
while IFS= read -r f; do
  case $f in
    bin/tarnwick | bin/tarnwick-cli | share/tarnwick/help/* | share/tarnwick/demo/* | share/tarnwick/demo-history/* | share/applications/$id.desktop | \
      share/metainfo/$id.metainfo.xml | share/icons/hicolor/*/apps/$id.* | share/man/man1/tarnwick*.1.gz | \
      share/bash-completion/completions/tarnwick-cli) ;;
    *) fail "unexpected installed file $f" ;;
  esac
done < <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||')

# The help pages and the demo day as they are in the source tree.
diff -r "$source/docs/help" "$prefix/share/tarnwick/help" >/dev/null || fail "installed help pages differ from docs/help"
diff -r "$source/data/demo" "$prefix/share/tarnwick/demo" >/dev/null || fail "installed demo day differs from data/demo"

# Each PNG is a PNG of its folder's size (width and height from the IHDR chunk).
for s in "${sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  [ "$w" = "$s" ] && [ "$h" = "$s" ] || fail "$png is ${w}x${h}, expected ${s}x${s}"
done

# The installed command tool on the installed demo day.
cli=$prefix/bin/tarnwick-cli
"$cli" race --odds-dir "$prefix/share/tarnwick/demo" --key 571 >"$work/race.json" || fail "race on the installed demo day"
python3 - "$work/race.json" <<'PY' || fail "race JSON"
import json, sys
race = json.load(open(sys.argv[1], encoding="utf-8"))
assert race["flags"]["raceCardLoaded"] and race["flags"]["exactaOddsLoaded"], race["flags"]
assert race["runnerCount"] >= 2, race["runnerCount"]
assert len(race["winOrderHorse"]) == race["runnerCount"], race["winOrderHorse"]
assert "patternKey" in race["mainPaperPrediction"], race["mainPaperPrediction"].keys()
PY
"$cli" demo-home --demo "$prefix/share/tarnwick/demo" --home "$work/home" >/dev/null || fail "demo-home from the installed day"
[ -f "$work/home/pat/De-571.jra" ] || fail "demo-home did not copy the installed day"
"$cli" meetings --ks-info 1 --odds-dir "$work/home/pat" | grep -q '"meetings"' || fail "meetings on the copied day"

# Versions: both programs, and the newest release of the metainfo.
version=$("$cli" version)
[ "$("$prefix/bin/tarnwick" --version)" = "tarnwick $version" ] || fail "tarnwick --version"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo lacks release $version"

# The desktop's validators.
desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" >"$work/dfv.log" 2>&1 || { cat "$work/dfv.log" >&2; fail "desktop-file-validate"; }
[ ! -s "$work/dfv.log" ] || { cat "$work/dfv.log" >&2; fail "desktop-file-validate has remarks"; }
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
grep -qE '^[EW]:' "$work/as.log" && { cat "$work/as.log" >&2; fail "appstreamcli reports errors or warnings"; }
# The entry starts an installed program and names an installed icon, in English and Japanese.
exec_prog=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec_prog" ] || fail "Exec=$exec_prog is not an installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon is not installed"
grep -q '^Name=Tarnwick$' "$desktop" && grep -q '^Name\[ja\]=' "$desktop" || fail "names in English and Japanese"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not launch the desktop entry"
echo "install layout: ok"
