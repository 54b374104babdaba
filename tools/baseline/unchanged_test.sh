#!/usr/bin/env bash
# What the program shows and prints on the demo day is what was accepted: a new capture agrees
# with tests/baseline/cli byte for byte and with docs/screenshots pixel for pixel. After an
# intended change, tools/baseline/accept.sh takes the new capture.
# Usage: unchanged_test.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/tools/baseline/capture.sh" "$1" "$work"
status=0
"$root/tools/baseline/compare.sh" "$root/tests/baseline/cli" "$work/cli" || status=1
"$root/tools/baseline/compare.sh" "$root/docs/screenshots" "$work/windows" || status=1
[ "$status" = 0 ] || echo "intended? tools/baseline/accept.sh takes the new capture" >&2
exit "$status"
