#!/usr/bin/env bash
# Runs a command with an AT-SPI accessibility bus of its own: a private D-Bus session and runtime
# folder, whose accessibility bus is started before the command, so that a Qt program started by
# it (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) speaks AT-SPI from its start. Bus, launcher and
# registry end with the session. Needs an X display (run it under xvfb-run).
# Usage: with_atspi.sh COMMAND [ARG...]
set -euo pipefail
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || fail "$tool is missing (dbus-daemon, dbus-bin; scripts/setup.sh installs them)"
done
[ -n "${DISPLAY:-}" ] || fail "no X display (run under xvfb-run)"

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
# Tests that need the bus fail rather than skip when it is there.
export TW_ACCESSIBILITY_BUS=1
unset AT_SPI_BUS_ADDRESS

# Asking the session for the accessibility bus's address starts its launcher (at-spi2-core).
dbus-run-session -- bash -c '
  dbus-send --session --print-reply --reply-timeout=20000 --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null ||
    { echo "FAIL: no accessibility bus (at-spi2-core; scripts/setup.sh installs it)" >&2; exit 1; }
  "$@"' with_atspi "$@"
