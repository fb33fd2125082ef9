#!/usr/bin/env bash
# The flags of a build as a packager configures it and as a plain configure
# gives them, read from the compile and link commands the configure writes:
#   - with dpkg-buildflags' CFLAGS, CXXFLAGS, CPPFLAGS and LDFLAGS exported,
#     every compilation has them all (CPPFLAGS included) and their -O2, not
#     the build type's -O3, nor a _FORTIFY_SOURCE of its own; the link has
#     full RELRO; and blhc finds nothing missing;
#   - a plain Release configure has hardening of its own and no -Werror,
#     which ZOKII_WERROR=ON adds.
#
#   build_flags_test.sh SOURCE_DIR
set -euo pipefail
source="$1"
. "$(dirname "$0")/test_lib.sh"
command -v python3 >/dev/null || skip "python3 is not installed"
work="$(make_temp_dir)"

# The link commands of the three programs in the build directory DIR.
links() {
  echo "$1/src/CMakeFiles/zokii.dir/link.txt" "$1/tools/programs/level/CMakeFiles/zokii-level.dir/link.txt" \
    "$1/tools/programs/replay/CMakeFiles/zokii-replay.dir/link.txt"
}

# configure DIR CMAKE_OPTIONS...: the build directory, configured (no tests,
# no build); its compile commands, one a line, in DIR/compile.log, the link
# commands of the programs after them in DIR/build.log.
configure() {
  local dir="$1"
  shift
  cmake -S "$source" -B "$dir" -DBUILD_TESTING=OFF "$@" >"$dir.log" 2>&1 || fail "configure: $(cat "$dir.log")"
  python3 -c 'import json, sys
for entry in json.load(open(sys.argv[1])): print(entry["command"])' "$dir/compile_commands.json" >"$dir/compile.log"
  # shellcheck disable=SC2046
  cat "$dir/compile.log" $(links "$dir") >"$dir/build.log"
}
# every_line FILE PATTERN WHAT: every line of the file matches the extended regular expression.
every_line() { ! grep -Evq -- "$2" "$1" || fail "$3: $(grep -Ev -- "$2" "$1" | head -1)"; }
no_line() { ! grep -Eq -- "$2" "$1" || fail "$3: $(grep -E -- "$2" "$1" | head -1)"; }

# A plain Release configure.
configure "$work/plain" -DCMAKE_BUILD_TYPE=Release
every_line "$work/plain/compile.log" ' -fstack-protector-strong ' "a compilation without the stack protector"
every_line "$work/plain/compile.log" ' -D_FORTIFY_SOURCE=[23] ' "a compilation without _FORTIFY_SOURCE"
no_line "$work/plain/compile.log" ' -Werror( |$)' "a plain configure turns warnings into errors"
for link in $(links "$work/plain"); do
  grep -q -- '-z,relro' "$link" && grep -q -- '-z,now' "$link" || fail "a link without full RELRO: $(cat "$link")"
done
configure "$work/werror" -DCMAKE_BUILD_TYPE=Release -DZOKII_WERROR=ON
every_line "$work/werror/compile.log" ' -Werror( |$)' "ZOKII_WERROR=ON leaves a compilation without -Werror"

# A packager's configure, with the flags of dpkg-buildflags.
command -v dpkg-buildflags >/dev/null || skip "dpkg-buildflags is not installed (the plain flags are right)"
(
  eval "$(dpkg-buildflags --export=sh)"
  configure "$work/packager" -DCMAKE_BUILD_TYPE=Release
  for flag in $CXXFLAGS $CPPFLAGS; do
    ! grep -Fvq -- " $flag " "$work/packager/compile.log" ||
      fail "a compilation without the packager's $flag: $(grep -Fv -- " $flag " "$work/packager/compile.log" | head -1)"
  done
  for flag in $LDFLAGS; do
    for link in $(links "$work/packager"); do
      grep -q -- " $flag " "$link" || fail "a link without the packager's $flag: $(cat "$link")"
    done
  done
  no_line "$work/packager/compile.log" ' -O3( |$)' "the build type's -O3 overrides the packager's -O2"
  no_line "$work/packager/compile.log" ' -D_FORTIFY_SOURCE=3( |$)' "the packager's _FORTIFY_SOURCE is overridden"
)
if command -v blhc >/dev/null; then
  { echo "dpkg-buildpackage: info: host architecture $(dpkg --print-architecture)"; cat "$work/packager/build.log"; } \
    >"$work/blhc.log"
  blhc --all "$work/blhc.log" >"$work/blhc.out" 2>&1 || fail "blhc: $(cat "$work/blhc.out")"
  [[ ! -s "$work/blhc.out" ]] || fail "blhc: $(cat "$work/blhc.out")"
fi
pass "build flags"
