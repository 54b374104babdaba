#!/usr/bin/env bash
# Captures what a user and a script see of the program on the bundled demo day, so that a change
# that should keep behaviour can be checked against it (compare.sh; the test behaviour_unchanged
# compares a new capture with tests/baseline/cli and docs/screenshots):
#   windows/*.png  every window of the desktop program, drawn offscreen on a 1920 x 1200 screen
#   cli/*.json     the command tool's output: every demo race (race, value), the meetings from both
#                  sources, the batch reports of both models for each report kind, the voting report
# Usage: capture.sh BUILD_DIR OUT_DIR [DEMO_DIR]
set -euo pipefail
build=$1
out=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
demo=${3:-$root/data/demo}
cli=$build/src/app/tarnwick-cli
mkdir -p "$out/windows" "$out/cli"

# The command tool, every file of its output.
for key in $(ls "$demo" | sed -n 's/^Zo-\(...\)\.jra$/\1/p' | sort); do
  "$cli" race --key "$key" --odds-dir "$demo" >"$out/cli/race-$key.json"
  "$cli" value --key "$key" --odds-dir "$demo" >"$out/cli/value-$key.json"
done
"$cli" meetings --ks-info 0 --pat-dir "$demo" >"$out/cli/meetings-reports.json"
"$cli" meetings --ks-info 1 --odds-dir "$demo" >"$out/cli/meetings-odds.json"
for model in hon ana; do
  for report in quinella exacta trio; do
    "$cli" batch --model "$model" --report "$report" --pat-dir "$demo" --odds-dir "$demo" \
      >"$out/cli/batch-$model-$report.json"
  done
done
"$cli" report --pat-dir "$demo" >"$out/cli/report.txt"

# The windows, as the README's screenshots are drawn.
"$root/tools/baseline/draw_windows.sh" "$build" "$out/windows" "$demo" >/dev/null
