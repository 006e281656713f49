#!/usr/bin/env bash
# The manual page made at build time shows every option and subcommand `lexivo --help` shows,
# as man renders it.
#   manpage_test.sh LEXIVO MANPAGE
set -uo pipefail
lexivo=$1
page=$2
fail() {
  echo "manual page test: $*" >&2
  exit 1
}
[[ -s $page ]] || fail "$page was not made"
help=$("$lexivo" --help) || fail "lexivo --help failed"
shown=$(MANWIDTH=1000 man --nh --nj -l "$page" 2>/dev/null | col -b) || fail "man cannot show $page"
options=$(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
[[ -n $options ]] || fail "lexivo --help lists no options"
for option in $options; do
  grep -q -- "$option\b" <<<"$shown" || fail "the manual page does not show $option"
done
# The subcommands: the lines after "Subcommands:" in the help.
subcommands=$(sed -n '/^Subcommands:/,$p' <<<"$help" | awk 'NR > 1 && NF { print $1 }')
for command in $subcommands; do
  grep -qw -- "$command" <<<"$shown" || fail "the manual page does not show the subcommand $command"
done
grep -q "lexivo $("$lexivo" --version | awk '{ print $2 }')" <<<"$shown" || fail "the manual page does not name the version"
echo "manual page test: $(wc -w <<<"$options") options and the subcommands $subcommands shown"
