#!/usr/bin/env bash
# The installed launcher and the player's game directory, with a stand-in
# for the game that records where it ran: the first run fills the directory,
# a run after an update adds and updates delivered files but keeps the
# player's high scores, settings, changed and self-made levels.
#
#   launcher_test.sh BUILD_DIR BINDIR DATADIR GAMEDIR
set -euo pipefail
build="$1" bindir="$2" datadir="$3" gamedir="$4"
. "$(dirname "$0")/test_lib.sh"

work="$(make_temp_dir)"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
launcher="$prefix/$bindir/zokii"
share="$prefix/$datadir/zokii"

# The stand-in game: notes its directory and arguments, ends with status 3.
runs="$work/runs"
cat >"$prefix/$gamedir/zokii" <<EOF
#!/bin/sh
echo "\$PWD|\$*" >>"$runs"
exit 3
EOF
chmod +x "$prefix/$gamedir/zokii"

# run_launcher ENV...: the launcher with only the given environment; its
# status in $status.
run_launcher() {
  status=0
  env -i PATH="$PATH" "$@" "$launcher" >"$work/out" 2>&1 || status=$?
}
last_run() { tail -1 "$runs"; }
same() { cmp -s "$1" "$2"; }

# First run: the directory is made and filled, the game runs in it.
home="$work/home"
mkdir "$home"
game_dir="$home/.local/share/zokii"
run_launcher HOME="$home"
((status == 3)) || fail "first run: status $status, not the game's 3: $(cat "$work/out")"
[[ "$(last_run)" == "$game_dir|" ]] || fail "first run: the game ran in $(last_run)"
for file in "$share"/*; do same "$file" "$game_dir/${file##*/}" || fail "first run: ${file##*/} not delivered"; done

# The player plays: scores rewritten (the settings stay as delivered), a
# level changed, one deleted, one self-made.
echo "player's scores" >"$game_dir/hs.dat"
cp "$game_dir/datae01.dat" "$work/first-settings"
echo "player's level002" >"$game_dir/level002.zml"
echo "player's own level" >"$game_dir/mine.zml"
rm "$game_dir/level005.zml"

# A newer version: new defaults for scores and settings, two changed levels,
# a new level, and a delivered file of the same name as the player's own.
echo "new default scores" >"$share/hs.dat"
echo "new default settings" >"$share/datae01.dat"
echo "new level001" >"$share/level001.zml"
echo "new level002" >"$share/level002.zml"
echo "new level021" >"$share/level021.zml"
echo "delivered mine" >"$share/mine.zml"

run_launcher HOME="$home"
((status == 3)) || fail "second run: status $status"
[[ "$(cat "$game_dir/hs.dat")" == "player's scores" ]] || fail "second run overwrote hs.dat"
same "$work/first-settings" "$game_dir/datae01.dat" || fail "second run overwrote datae01.dat"
[[ "$(cat "$game_dir/level002.zml")" == "player's level002" ]] || fail "second run overwrote a changed level"
[[ "$(cat "$game_dir/mine.zml")" == "player's own level" ]] || fail "second run overwrote a self-made level"
same "$share/level001.zml" "$game_dir/level001.zml" || fail "second run kept an outdated level001.zml"
same "$share/level021.zml" "$game_dir/level021.zml" || fail "second run did not add level021.zml"
same "$share/level005.zml" "$game_dir/level005.zml" || fail "second run did not restore level005.zml"
leftovers="$(cd "$game_dir" && ls -A | grep '\.new$' || true)"
[[ -z "$leftovers" ]] || fail "temporary files left: $leftovers"

# Nothing new: a run changes nothing in the directory.
before="$(cd "$game_dir" && sha256sum -- .??* *)"
run_launcher HOME="$home"
[[ "$(cd "$game_dir" && sha256sum -- .??* *)" == "$before" ]] || fail "a run without an update changed files"

# XDG_DATA_HOME holds the game directory when it is absolute, and is ignored
# (as the XDG rules say) when it is not.
run_launcher HOME="$home" XDG_DATA_HOME="$work/xdg"
[[ "$(last_run)" == "$work/xdg/zokii|" && -f "$work/xdg/zokii/hs.dat" ]] || fail "XDG_DATA_HOME not used"
run_launcher HOME="$home" XDG_DATA_HOME="relative/xdg"
[[ "$(last_run)" == "$game_dir|" ]] || fail "a relative XDG_DATA_HOME was used"

# The game's options go to it with their files named from where the
# launcher was started.
(cd "$work" && env -i PATH="$PATH" HOME="$home" "$launcher" --record "my run.txt" --trace /tmp/t.txt) || true
[[ "$(last_run)" == "$game_dir|--record $work/my run.txt --trace /tmp/t.txt" ]] ||
  fail "the options reached the game as: $(last_run)"
(cd "$work" && env -i PATH="$PATH" HOME="$home" "$launcher" --watch ../rec.txt) || true
[[ "$(last_run)" == "$game_dir|--watch ${work%/*}/rec.txt" ]] || fail "--watch reached the game as: $(last_run)"

# No HOME and no XDG_DATA_HOME, or an option the launcher does not know:
# a message, and the game does not start.
runs_before="$(wc -l <"$runs")"
run_launcher
((status == 1)) && grep -q 'HOME' "$work/out" || fail "no HOME: status $status: $(cat "$work/out")"
env -i PATH="$PATH" HOME="$home" "$launcher" --fullscreen >"$work/out" 2>&1 && fail "an unknown option was taken"
grep -q '^usage: zokii' "$work/out" || fail "an unknown option gave no usage"
env -i PATH="$PATH" HOME="$home" "$launcher" --record >"$work/out" 2>&1 && fail "--record without a file was taken"
grep -q 'needs a file name' "$work/out" || fail "--record without a file: $(cat "$work/out")"
[[ "$(wc -l <"$runs")" == "$runs_before" ]] || fail "the game started after an error"

pass "launcher"
