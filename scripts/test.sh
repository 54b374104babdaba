#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite (unit, window-model, Qt, X11 under
# Xvfb, browser, LZH interoperability, fuzz smoke runs, the baseline of windows and outputs, format
# and layering), then builds the engine without the desktop under AddressSanitizer and
# UndefinedBehaviorSanitizer in a second build folder and runs its unit tests there. Ends with the
# two ctest summaries; fails when either run fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
sanitize=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
"$root/scripts/setup.sh" "$build"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
status=0
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600) || status=1

echo "== the engine and its unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
TW_CMAKE_ARGS="-DTW_SANITIZE=ON -DTW_BUILD_GUI=OFF -DTW_BUILD_BENCH=OFF -DTW_NO_FUZZ=ON" \
  "$root/scripts/setup.sh" "$sanitize"
# Leaks are errors too; the tests that need a display, a browser, an installed package or the LZH
# tools of other programs run in the first build only.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$sanitize" && ctest --output-on-failure -j "$(nproc)" --timeout 600 \
  -LE 'x11|browser|install|interop|baseline|habits|docs') || status=1
exit "$status"
