#!/usr/bin/env bash
# Compares two captures of capture.sh: every file in either must be in both; texts byte for byte,
# pictures pixel by pixel (ImageMagick's compare; a picture of another size differs). Prints one
# line per difference and exits 1 when there is any.
# Usage: compare.sh BEFORE_DIR AFTER_DIR
set -uo pipefail
before=$1
after=$2
differ=0
while read -r name; do
  a=$before/$name
  b=$after/$name
  if [ ! -f "$a" ] || [ ! -f "$b" ]; then
    echo "only in one capture: $name"
    differ=1
  elif [[ "$name" == *.png ]]; then
    if ! pixels=$(compare -metric AE "$a" "$b" null: 2>&1); then
      echo "picture differs: $name ($pixels pixels)"
      differ=1
    fi
  elif ! cmp -s "$a" "$b"; then
    echo "text differs: $name"
    diff <(head -c 200000 "$a") <(head -c 200000 "$b") | head -n 10 | sed 's/^/    /'
    differ=1
  fi
done < <( (cd "$before" && find . -type f; cd "$after" && find . -type f) | sed 's|^\./||' | sort -u)
[ "$differ" = 0 ] && echo "captures agree: $(cd "$before" && find . -type f | wc -l) files"
exit "$differ"
