#!/usr/bin/env bash
# After an intended change of what the program shows or prints: takes a new capture as the
# baseline (docs/screenshots for the windows, tests/baseline/cli for the command tool) and lists
# what changed, for the commit message.
# Usage: accept.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/tools/baseline/capture.sh" "$build" "$work"
"$root/tools/baseline/compare.sh" "$root/tests/baseline/cli" "$work/cli" | sed 's/^/cli: /' || true
"$root/tools/baseline/compare.sh" "$root/docs/screenshots" "$work/windows" | sed 's/^/windows: /' || true
rm -rf "$root/tests/baseline/cli" && cp -r "$work/cli" "$root/tests/baseline/cli"
rm -f "$root"/docs/screenshots/*.png && cp "$work"/windows/*.png "$root/docs/screenshots/"
