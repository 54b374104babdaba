#!/usr/bin/env bash
# Every C++ file of the project is formatted as .clang-format says. Lists the files that are not
# and exits 1; `clang-format-14 -i FILE` formats one.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-clang-format-14}
bad=()
while IFS= read -r -d '' file; do
  "$format" --dry-run --Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done < <(git ls-files -z '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0)
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${bad[@]}"
  exit 1
fi
echo "every file formatted"
