#!/usr/bin/env bash
# The launcher as the install writes it (packaging/install_launcher.cmake)
# finds the data and the game for every kind of install directory: relative
# and absolute, with "..", doubled slashes and blanks, under a prefix or
# staged with DESTDIR; a stand-in game notes where it ran.
#
#   launcher_paths_test.sh SOURCE_DIR
set -euo pipefail
source="$1"
. "$(dirname "$0")/test_lib.sh"
work="$(make_temp_dir)"

# install_and_start PREFIX DESTDIR BINDIR DATADIR GAMEDIR: writes the launcher
# as that install would, puts a stand-in game and a data file where that
# install puts them, and starts the launcher from where it lies.
install_and_start() {
  local prefix="$1" stage="$2" bindir="$3" datadir="$4" gamedir="$5" case="$*"
  full() { if [[ "$1" == /* ]]; then realpath -m -- "$stage$1"; else realpath -m -- "$stage$prefix/$1"; fi; }
  rm -rf "$work/case" && mkdir -p "$work/case/home"
  DESTDIR="$stage" cmake -DCMAKE_INSTALL_PREFIX="$prefix" -DZOKII_LAUNCHER_TEMPLATE="$source/packaging/zokii.in" \
    -DZOKII_VERSION=0.0 -DZOKII_BINDIR="$bindir" -DZOKII_DATADIR="$datadir" -DZOKII_GAMEDIR="$gamedir" \
    -P "$source/packaging/install_launcher.cmake" >"$work/case/install.log" 2>&1 ||
    fail "$case: the install failed: $(cat "$work/case/install.log")"
  mkdir -p "$(full "$datadir")/zokii" "$(full "$gamedir")"
  echo "delivered" >"$(full "$datadir")/zokii/level001.zml"
  printf '#!/bin/sh\necho "ran in $PWD" >"%s"\nexit 3\n' "$work/case/ran" >"$(full "$gamedir")/zokii"
  chmod +x "$(full "$gamedir")/zokii"
  status=0
  env -i PATH="$PATH" HOME="$work/case/home" "$(full "$bindir")/zokii" >"$work/case/out" 2>&1 || status=$?
  ((status == 3)) || fail "$case: status $status: $(cat "$work/case/out")"
  [[ "$(cat "$work/case/ran")" == "ran in $work/case/home/.local/share/zokii" ]] || fail "$case: $(cat "$work/case/ran")"
  [[ "$(cat "$work/case/home/.local/share/zokii/level001.zml")" == delivered ]] || fail "$case: no data delivered"
  rm -rf "${stage:-$prefix}"
  echo "started: $case"
}

p="$work/prefix" s="$work/stage"
#                  PREFIX          DESTDIR  BINDIR              DATADIR           GAMEDIR
install_and_start "$p"             ""       bin                 share             libexec/zokii
install_and_start /usr             "$s"     bin                 share             libexec/zokii
install_and_start /usr             "$s"     games               share             /usr/lib/games/zokii
install_and_start "$p"             ""       "$p/abs/games"      "$p/abs/share"    "$p/abs/lib/games/zokii"
install_and_start /usr/local       "$s"     /opt/zokii/bin      /opt/zokii/share  /opt/zokii/lib
install_and_start /usr/local       "$s"     bin                 /usr/share        lib/zokii
install_and_start "$work/my games" ""       bin/../games        share//data       "lib/zokii dir/"
install_and_start "$work/a/"       "$s/"    ./bin               share             /usr/lib/../lib/zokii
pass "the launcher finds the game and data of every install"
