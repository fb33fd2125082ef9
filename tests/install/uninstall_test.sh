#!/usr/bin/env bash
# `cmake --build BUILD --target uninstall` removes what `cmake --install`
# put there, under a prefix and staged with DESTDIR alike: every file, and
# the game's own directories; a file of someone else's stays, and so do the
# directories it is in. A file already gone is no failure.
#
#   uninstall_test.sh BUILD_DIR DATADIR
set -euo pipefail
build="$1" datadir="$2"
. "$(dirname "$0")/test_lib.sh"
work="$(make_temp_dir)"

# left_in DIR: the files and game directories left in DIR.
left_in() { (cd "$1" && find . \( -type f -o -name zokii \) -printf '%P\n' | sort); }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
[[ -x "$prefix/bin/zokii" ]] || fail "nothing installed in $prefix"
mkdir -p "$prefix/$datadir/icons/hicolor/48x48/apps"
echo "another program's" >"$prefix/$datadir/icons/hicolor/48x48/apps/other.png"
rm "$prefix/$datadir/zokii/level001.zml"
cmake --build "$build" --target uninstall >"$work/out" 2>&1 || fail "uninstall: $(cat "$work/out")"
[[ "$(left_in "$prefix")" == "$datadir/icons/hicolor/48x48/apps/other.png" ]] ||
  fail "uninstall left: $(left_in "$prefix")"

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
[[ -x "$stage/usr/bin/zokii" ]] || fail "nothing staged in $stage"
echo "mine" >"$stage/usr/$datadir/zokii/mine.zml"
DESTDIR="$stage" cmake --build "$build" --target uninstall >"$work/out" 2>&1 || fail "uninstall: $(cat "$work/out")"
[[ "$(left_in "$stage")" == "usr/$datadir/zokii"$'\n'"usr/$datadir/zokii/mine.zml" ]] ||
  fail "staged uninstall left: $(left_in "$stage")"
pass "uninstall"
