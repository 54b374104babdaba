#!/usr/bin/env bash
# The installed bash completion of tarnwick-cli offers every command and every option that the
# installed program knows, and the values of the options that take a fixed set.
# Usage: install_completion.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/lib.sh"
install_prefix
cli=$prefix/bin/tarnwick-cli
completion=$prefix/share/bash-completion/completions/tarnwick-cli

# complete LINE: the completions bash offers for LINE (words split on blanks; a trailing blank starts a new word).
complete_line() {
  bash --norc --noprofile -c '
    . "$1"
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$2
    COMP_POINT=${#2}
    _tarnwick_cli tarnwick-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$1" | sort -u
}

bash --norc --noprofile -c '. "$1" && complete -p tarnwick-cli' _ "$completion" | grep -q -- '-F _tarnwick_cli' ||
  fail "the completion is not registered for tarnwick-cli"

commands=$(cli_commands "$cli")
[ "$(wc -w <<<"$commands")" -ge 9 ] || fail "tarnwick-cli --help lists too few commands: $commands"
offered=$(complete_line "tarnwick-cli ")
for c in $commands; do
  grep -qx "$c" <<<"$offered" || fail "command $c is not offered"
done
grep -qx "race" <<<"$(complete_line "tarnwick-cli ra")" || fail "'ra' does not complete to race"
[ "$(complete_line "tarnwick-cli ra")" = race ] || fail "'ra' offers more than race"

for c in $commands; do
  [ "$c" = help ] && continue
  if [ "$c" = archive ]; then
    grep -qx save <<<"$(complete_line "tarnwick-cli archive ")" || fail "archive's subcommands are not offered"
    subs=(save extract list)
  elif [ "$c" = history ]; then
    grep -qx replay <<<"$(complete_line "tarnwick-cli history ")" || fail "history's subcommands are not offered"
    subs=("" capture show replay list)
  else
    subs=("")
  fi
  for s in "${subs[@]}"; do
    line="tarnwick-cli $c ${s:+$s }--"
    offered=$(complete_line "$line")
    # shellcheck disable=SC2086
    for o in $(cli_options "$cli" $c $s); do
      grep -qx -- "$o" <<<"$offered" || fail "'$line' does not offer $o"
    done
  done
done

check_values() {
  [ "$(complete_line "$1" | tr '\n' ' ')" = "$2" ] || fail "'$1' offers '$(complete_line "$1" | tr '\n' ' ')', expected '$2'"
}
check_values "tarnwick-cli batch --model " "ana hon "
check_values "tarnwick-cli batch --report " "exacta quinella trio "
check_values "tarnwick-cli race --pat-type " "0 1 2 "
check_values "tarnwick-cli history show --pool " "bracket exacta place quinella trio wide win "
check_values "tarnwick-cli plan --method " "0 1 "
# Folders for folder options.
mkdir -p "$work/cwd/days" && touch "$work/cwd/file.txt"
(cd "$work/cwd" && [ "$(complete_line "tarnwick-cli race --odds-dir ")" = days ]) || fail "--odds-dir does not offer folders only"
echo "bash completion: ok"
