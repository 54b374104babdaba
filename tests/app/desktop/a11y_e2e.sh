#!/usr/bin/env bash
# The desktop program read and driven through AT-SPI (a11y_e2e.py), with an accessibility bus of
# the test's own (with_atspi.sh). Run under Xvfb.
# Usage: a11y_e2e.sh TARNWICK TARNWICK_CLI X11_WINDOW DEMO_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The system's Python has the AT-SPI bindings; another python3 first on the PATH may not.
python=
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import pyatspi' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then
  echo "FAIL: no python3 with pyatspi (python3-pyatspi; scripts/setup.sh installs it)" >&2
  exit 1
fi
exec bash "$here/with_atspi.sh" "$python" "$here/a11y_e2e.py" "$@"
