#!/usr/bin/env bash
# Every command in tools/ answers --help (and -h) at once: a usage line on
# standard output, nothing on standard error, status 0, and nothing else.
# Each runs in a copy of the checkout's tools/, data/ and docs/, with
# stand-ins for the commands a tool's work begins with (cmake, the package
# tools, npm, ...) that note any call; the copy must stay as it was.
#
#   help_test.sh SOURCE_DIR
set -euo pipefail
source="$1"
. "$source/tests/install/test_lib.sh"
readonly seconds=10  # "at once": far more than an answer takes

work="$(make_temp_dir)"
copy="$work/checkout"
mkdir "$copy"
cp -a "$source/tools" "$source/data" "$source/docs" "$copy/"
stand_ins="$work/bin"
mkdir "$stand_ins"
for command in cmake ctest cpack apt-get dpkg-query sudo npm node em-config emcmake clang-14 Xvfb; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$command" "$work/calls" >"$stand_ins/$command"
  chmod +x "$stand_ins/$command"
done
snapshot() { (cd "$copy" && find . -printf '%P %s %T@\n' | sort); }
before="$(snapshot)"

# The commands: every executable file of tools/ with a #! line, outside the
# sources of the programs and build tools.
mapfile -t commands < <(cd "$copy" && find tools -path tools/programs -prune -o -path tools/build -prune -o \
  -type f -perm -u+x -print | sort)
((${#commands[@]} >= 10)) || fail "only ${#commands[@]} commands found in tools/"
for command in "${commands[@]}"; do
  [[ "$(head -c 2 "$copy/$command")" == '#!' ]] || continue
  for help in --help -h; do
    status=0
    (cd "$work" && PATH="$stand_ins:$PATH" timeout "$seconds" "$copy/$command" "$help" >"$work/out" 2>"$work/err") ||
      status=$?
    ((status == 0)) || fail "$command $help: status $status: $(cat "$work/err")"
    [[ "$(head -1 "$work/out")" == "usage: $command"* ]] || fail "$command $help: no usage line: $(head -3 "$work/out")"
    [[ ! -s "$work/err" ]] || fail "$command $help wrote on standard error: $(cat "$work/err")"
    [[ ! -s "$work/calls" ]] || fail "$command $help went to work: $(cat "$work/calls")"
    [[ "$(snapshot)" == "$before" ]] || fail "$command $help changed the checkout"
  done
  echo "$command answers --help"
done
pass "every command of tools/ answers --help"
