#!/usr/bin/env bash
# The installed man pages render without a groff warning, and tarnwick-cli(1) documents every command
# and every option that the installed tarnwick-cli knows, the JSON it prints and its exit statuses.
# Usage: install_man_pages.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/lib.sh"
install_prefix
man1=$prefix/share/man/man1
cli=$prefix/bin/tarnwick-cli

for page in tarnwick tarnwick-cli; do
  zcat "$man1/$page.1.gz" | groff -k -man -Tutf8 -ww -z 2>"$work/groff.log" || fail "groff failed on $page.1"
  [ ! -s "$work/groff.log" ] || { cat "$work/groff.log" >&2; fail "groff warnings on $page.1"; }
  MANWIDTH=100 MAN_KEEP_FORMATTING=0 man -l "$man1/$page.1.gz" 2>"$work/man.log" | col -bx >"$work/$page.txt" ||
    { cat "$work/man.log" >&2; fail "man -l $page.1"; }
  for section in NAME SYNOPSIS DESCRIPTION; do
    grep -q "^$section" "$work/$page.txt" || fail "$page.1 has no $section section"
  done
  grep -Eq "^ *$page +- " "$work/$page.txt" || fail "$page.1: NAME does not name $page"
done
# man finds the pages by name under the prefix.
MANPATH=$prefix/share/man man -w tarnwick-cli | grep -q "$man1/tarnwick-cli.1.gz" || fail "man -w tarnwick-cli"

page=$work/tarnwick-cli.txt
commands=$(cli_commands "$cli")
[ "$(wc -w <<<"$commands")" -ge 9 ] || fail "tarnwick-cli --help lists too few commands: $commands"
for c in $commands; do
  [ "$c" = help ] && continue
  grep -Eq "^ {3,}$c( |$)" "$page" || fail "tarnwick-cli.1 has no entry for the command $c"
  if [ "$c" = archive ]; then
    subs=(save extract list)
  else
    subs=("")
  fi
  for s in "${subs[@]}"; do
    # shellcheck disable=SC2086
    for o in $(cli_options "$cli" $c $s); do
      grep -q -- "$o" "$page" || fail "tarnwick-cli.1 does not document $o of $c $s"
    done
  done
done
for status in 0 1 2; do
  grep -Eq "^ {3,}$status( |$)" "$page" || fail "tarnwick-cli.1 does not list exit status $status"
done
# The JSON members each command prints.
for member in flags runnerCount winOrderHorse mainPaperPrediction selectorItems records report amounts packedSize; do
  grep -q "$member" "$page" || fail "tarnwick-cli.1 does not describe the JSON member $member"
done
for word in TARNWICK_HOME Tarnwick.ini /share/tarnwick/demo; do
  grep -q -- "$word" "$work/tarnwick.txt" || fail "tarnwick.1 does not mention $word"
done
echo "man pages: ok"
