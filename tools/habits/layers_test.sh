#!/usr/bin/env bash
# The layering check catches what it is for: a copy of src/ with one upward include planted (a
# base file that includes a window model) fails and names the include; the copy without it passes;
# a folder that is not a layer fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check() { python3 "$root/tools/habits/layers.py" "$1"; }
cp -r "$root/src" "$work/src"
check "$work/src" >/dev/null || { echo "FAIL: the copy of src/ itself does not pass"; exit 1; }
printf '#pragma once\n#include "windows/race_card/race_card_model.h"\n' >"$work/src/base/text/planted.h"
if out=$(check "$work/src"); then
  echo "FAIL: an upward include was not caught"
  exit 1
fi
grep -q 'base/text/planted.h:2: base includes windows/race_card/race_card_model.h' <<<"$out" ||
  { echo "FAIL: the planted include is not named: $out"; exit 1; }
rm "$work/src/base/text/planted.h"
mkdir "$work/src/extras" && touch "$work/src/extras/x.h"
if check "$work/src" >/dev/null; then
  echo "FAIL: a folder that is not a layer was not refused"
  exit 1
fi
echo "layering check: ok"
