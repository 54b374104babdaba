# Shared by the install tests: a fresh prefix with the build folder's files installed into it.
# Usage: . lib.sh BUILD_DIR SOURCE_DIR   (sets build, source, work, prefix; removes work at exit)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr

fail() { echo "FAIL: $*" >&2; exit 1; }

install_prefix() {
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install"; }
}

# The commands tarnwick-cli lists in its help.
cli_commands() {
  "$1" --help | awk 'toupper($0) ~ /^SUBCOMMANDS:/ { on = 1; next } on && /^  [a-z]/ { print $1 }'
}

# The long options a command's --help lists (without --help itself).
cli_options() {
  local cli=$1
  shift
  "$cli" "$@" --help | grep -o -- '--[a-z][a-z-]*' | grep -vx -- '--help' | sort -u
}
