#!/usr/bin/env bash
# The Debian package: made with cpack, its file list and control fields
# (dependencies: the SDL2 runtime, libpng, the C and C++ runtimes, nothing
# else), lintian without errors where lintian is installed, and, unpacked in
# a clean tree, the launcher starting the game under Xvfb with a fresh HOME,
# where F12 saves a screenshot.
#
#   deb_test.sh BUILD_DIR SOURCE_DIR "EXTRA ALLOWED DEPENDENCIES" FORTIFY
# (FORTIFY as hardened in test_lib.sh takes it; empty: no hardening to check)
set -euo pipefail
build="$1" source="$2" extra_dependencies="$3" fortify="$4"
. "$(dirname "$0")/test_lib.sh"

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work="$(make_temp_dir)"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
version="$(project_version "$source")"
arch="$(dpkg --print-architecture)"
deb="$work/cpack/zokii_${version}_$arch.deb"
[[ -f "$deb" ]] || fail "no $deb"

# The files, every one: the programs in /usr/games, the game in /usr/lib/games/zokii.
expected="$(installed_files "$source" ./usr/games ./usr/lib/games/zokii ./usr/share ./usr/share/man | cut -d" " -f1)"
actual="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')"
diff <(sort <<<"$expected") <(sort <<<"$actual") >&2 || fail "the package's files differ (< expected, > packed)"
empty="$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sort -r |
  awk '/\/$/ && !($0 in parents) { print } { up = $0; sub(/[^\/]+\/?$/, "", up); parents[up] = 1 }')"
[[ -z "$empty" ]] || fail "empty directories in the package: $empty"
owners="$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)"
[[ "$owners" == root/root ]] || fail "files not owned by root: $owners"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == zokii && "$(field Version)" == "$version" ]] || fail "package name or version"
[[ "$(field Section)" == games && "$(field Architecture)" == "$arch" ]] || fail "section or architecture"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "maintainer: $(field Maintainer)"
[[ -n "$(field Description)" ]] || fail "no description"

# Dependencies: each a package the binaries link against, and no other.
depends="$(field Depends)"
names="$(tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/|.*//; s/ //g' | grep -v '^$' | sort)"
for needed in libsdl2-2.0-0 'libpng16-16(t64)?' libc6 libstdc\\+\\+6; do
  grep -Eqx "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done
allowed="libsdl2-2.0-0 libpng16-16 libpng16-16t64 libc6 libstdc++6 libgcc-s1 $extra_dependencies"
for name in $names; do
  [[ " $allowed " == *" $name "* ]] || fail "Depends holds $name, which the game does not need: $depends"
done
echo "Depends: $depends"

# The packed programs are hardened, as their build made them.
if [[ -n "$fortify" ]]; then
  dpkg -x "$deb" "$work/unpacked"
  for program in games/zokii-level games/zokii-replay lib/games/zokii/zokii; do
    hardened "$work/unpacked/usr/$program" "$fortify"
  done
fi

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian found errors: $(cat "$work/lintian.log")"
  echo "lintian:" && cat "$work/lintian.log"
fi

# Unpacked in a clean tree, the launcher starts the game for a new player.
command -v Xvfb >/dev/null || skip "the package is right, but Xvfb is missing to start the game"
root="$work/root"
dpkg -x "$deb" "$root"
export ZOKII_TEST_ROOT="$root" ZOKII_TEST_HOME="$work/home"
mkdir "$ZOKII_TEST_HOME"
tests="$(cd "$(dirname "$0")/.." && pwd)"
bash "$tests/platform/sdl/under_xvfb.sh" bash "$tests/install/start_game.sh" >"$work/start.log" 2>&1 ||
  fail "the installed game did not start: $(cat "$work/start.log")"
cat "$work/start.log"
pass "Debian package"
