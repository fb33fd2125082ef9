#!/usr/bin/env bash
# The installed launcher and the player's game directory, with a stand-in
# for the game that records where it ran: the first run fills the directory,
# a run after an update adds and updates delivered files but keeps the
# player's high scores, settings, changed and self-made levels. The window's
# preferences go to the XDG settings directory, where a preferences.txt of the
# game directory moves once.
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

# The stand-in game: notes its directory and arguments (and, apart, where
# it is told to keep the window's preferences), ends with status 3.
runs="$work/runs"
configs="$work/configs"
cat >"$prefix/$gamedir/zokii" <<EOF
#!/bin/sh
echo "\$PWD|\$*" >>"$runs"
echo "\${ZOKII_CONFIG_DIR-unset}" >>"$configs"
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
last_config() { tail -1 "$configs"; }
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

# Files that stand as they stood at the last look are not read again: the
# launcher hashes and compares only what changed since (stand-ins for
# sha256sum and cmp count their calls). A record of an earlier version, with
# sums only, is looked through once and then kept with the files' states.
counting_bin="$work/counting-bin"
mkdir "$counting_bin"
for tool in sha256sum cmp; do
  printf '#!/bin/sh
echo %s >>"%s"
exec "%s" "$@"
' "$tool" "$work/looks" "$(command -v "$tool")" \
    >"$counting_bin/$tool"
  chmod +x "$counting_bin/$tool"
done
# looks_of_a_run: the sha256sum and cmp calls of one launcher run.
looks_of_a_run() {
  : >"$work/looks"
  run_launcher PATH="$counting_bin:$PATH" HOME="$home"
  ((status == 3)) || fail "a counted run: status $status: $(cat "$work/out")"
  wc -l <"$work/looks"
}
(($(looks_of_a_run) == 0)) || fail "a run with nothing new read files: $(sort "$work/looks" | uniq -c)"
echo "changed by the player" >>"$game_dir/level003.zml"
(($(looks_of_a_run) == 1)) || fail "a changed file: $(sort "$work/looks" | uniq -c)"
(($(looks_of_a_run) == 0)) || fail "a changed file looked at again: $(sort "$work/looks" | uniq -c)"
cp "$share/level004.zml" "$work/level004" && mv "$work/level004" "$share/level004.zml"  # installed anew
(($(looks_of_a_run) == 2)) || fail "an installed file replaced: $(sort "$work/looks" | uniq -c)"
sed -i '/^checked /d' "$game_dir/.zokii-delivered"
(($(looks_of_a_run) > 10)) || fail "a record of sums only was not looked through"
(($(looks_of_a_run) == 0)) || fail "a record of sums only did not gain the files' states"
[[ "$(cat "$game_dir/level003.zml")" == *"changed by the player" ]] || fail "the player's change was undone"

# Started through a link of its own, or by a relative name, it finds its tree.
mkdir "$work/links"
ln -s "$launcher" "$work/links/zokii"
# start_from DIR NAME: the launcher, started from DIR as NAME, runs the game in the game directory.
start_from() {
  status=0
  (cd "$1" && env -i PATH="$PATH" HOME="$home" "$2" >"$work/out" 2>&1) || status=$?
  ((status == 3)) && [[ "$(last_run)" == "$game_dir|" ]] ||
    fail "started from $1 as $2: status $status, the game ran in $(last_run): $(cat "$work/out")"
}
start_from "$work/links" ./zokii
start_from "$prefix" "$bindir/zokii"

# The window's preferences: in ~/.config/zokii, made for the player alone;
# one in the game directory moves there once; a second one made there later
# (by the level editor, say) stays, since the settings directory has its own.
config_dir="$home/.config/zokii"
[[ "$(last_config)" == "$config_dir" ]] || fail "the game was told to keep its preferences in $(last_config)"
[[ -d "$config_dir" && "$(stat -c %a "$config_dir")" == 700 ]] || fail "no settings directory of the player's own"
echo "status-line on" >"$game_dir/preferences.txt"
run_launcher HOME="$home"
[[ "$(cat "$config_dir/preferences.txt")" == "status-line on" && ! -e "$game_dir/preferences.txt" ]] ||
  fail "the game directory's preferences.txt did not move to $config_dir"
echo "the editor's" >"$game_dir/preferences.txt"
run_launcher HOME="$home"
[[ "$(cat "$config_dir/preferences.txt")" == "status-line on" && -e "$game_dir/preferences.txt" ]] ||
  fail "a later preferences.txt of the game directory replaced the kept one"
rm "$game_dir/preferences.txt"
run_launcher HOME="$home" XDG_CONFIG_HOME="$work/xdg-config"
[[ "$(last_config)" == "$work/xdg-config/zokii" ]] || fail "XDG_CONFIG_HOME not used: $(last_config)"
run_launcher HOME="$home" XDG_CONFIG_HOME="relative/config"
[[ "$(last_config)" == "$config_dir" ]] || fail "a relative XDG_CONFIG_HOME was used"
run_launcher XDG_DATA_HOME="$work/xdg"
[[ "$(last_config)" == unset && "$(last_run)" == "$work/xdg/zokii|" ]] ||
  fail "without HOME and XDG_CONFIG_HOME: $(last_run), told $(last_config)"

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
# Read the GNU way: --opt=value, abbreviations, and "--" ending the options.
(cd "$work" && env -i PATH="$PATH" HOME="$home" "$launcher" --rec=-r.txt --tr t.txt --) || true
[[ "$(last_run)" == "$game_dir|--record $work/-r.txt --trace $work/t.txt" ]] ||
  fail "--rec=-r.txt --tr t.txt reached the game as: $(last_run)"

# No HOME and no XDG_DATA_HOME, or an option the launcher does not know:
# a message, and the game does not start.
runs_before="$(wc -l <"$runs")"
run_launcher
((status == 1)) && grep -q 'HOME' "$work/out" || fail "no HOME: status $status: $(cat "$work/out")"
# wrong_line MESSAGE ARGUMENTS...: the launcher refuses the arguments with
# status 2, the message and a pointer to --help, and starts no game.
wrong_line() {
  local message="$1"
  shift
  status=0
  env -i PATH="$PATH" HOME="$home" "$launcher" "$@" >"$work/out" 2>"$work/err" || status=$?
  ((status == 2)) && [[ ! -s "$work/out" ]] || fail "$*: status $status, output $(cat "$work/out")"
  [[ "$(cat "$work/err")" == "zokii: $message"$'\n'"Try 'zokii --help' for more information." ]] ||
    fail "$*: $(cat "$work/err")"
}
wrong_line "unrecognized option '--fullscreen'" --fullscreen
wrong_line "option '--record' requires an argument" --record
wrong_line "--record needs a file name" --record=
wrong_line "unexpected argument 'run.txt'" run.txt
wrong_line "unexpected argument '--record'" -- --record x
[[ "$(wc -l <"$runs")" == "$runs_before" ]] || fail "the game started after an error"

# Links planted at the names the launcher's temporaries once had lead
# nowhere: the files outside stay as they were, and the game directory gets
# files of its own.
planted_home="$work/planted"
planted_dir="$planted_home/.local/share/zokii"
mkdir -p "$planted_dir"
echo "not the game's" >"$work/outside-1"
echo "not the game's" >"$work/outside-2"
ln -s "$work/outside-1" "$planted_dir/.level001.zml.new"
ln "$work/outside-2" "$planted_dir/.level002.zml.new"
ln -s "$work/outside-2" "$planted_dir/..zokii-delivered.new"
run_launcher HOME="$planted_home"
((status == 3)) || fail "planted links: status $status: $(cat "$work/out")"
for outside in "$work/outside-1" "$work/outside-2"; do
  [[ "$(cat "$outside")" == "not the game's" ]] || fail "a planted link was written through to $outside"
done
for name in level001.zml level002.zml; do
  [[ -f "$planted_dir/$name" && ! -L "$planted_dir/$name" ]] && same "$share/$name" "$planted_dir/$name" ||
    fail "planted links: $name not delivered as a file of its own"
done

# Temporaries that a killed launcher or game left are removed by the next
# run, however young; one a live writer holds locked stays, and so do a link
# and a FIFO of such a name (neither is followed or opened to wait).
stale_dir="$home/.local/share/zokii"
echo "left by a killed run" >"$stale_dir/.level001.zml.Ab12Cd.new"
echo "left by a killed game" >"$stale_dir/.hs.dat.Zz99Yy.new"
echo "a live writer's" >"$stale_dir/.level003.zml.Live01.new"
ln -s "$work/outside-link" "$stale_dir/.level004.zml.Link01.new"
echo "not the game's" >"$work/outside-link"
mkfifo "$stale_dir/.level006.zml.Fifo01.new"
flock --no-fork -x "$stale_dir/.level003.zml.Live01.new" sleep 30 &
holder=$!
for ((step = 0; step < 100; ++step)); do
  flock -n -x "$stale_dir/.level003.zml.Live01.new" true || break
  sleep 0.05
done
timeout 30 env -i PATH="$PATH" HOME="$home" "$launcher" >"$work/out" 2>&1 || status=$?
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
((status == 3)) || fail "stale temporaries: status $status: $(cat "$work/out")"
[[ ! -e "$stale_dir/.level001.zml.Ab12Cd.new" && ! -e "$stale_dir/.hs.dat.Zz99Yy.new" ]] ||
  fail "a temporary that no writer holds was left"
[[ -f "$stale_dir/.level003.zml.Live01.new" ]] || fail "a live writer's temporary was removed"
[[ -L "$stale_dir/.level004.zml.Link01.new" && -p "$stale_dir/.level006.zml.Fifo01.new" ]] ||
  fail "a link or a FIFO of a temporary's name was removed"
[[ "$(cat "$work/outside-link")" == "not the game's" ]] || fail "a link of a temporary's name was followed"
rm -f -- "$stale_dir"/.level00[346].zml.*.new

# A run cut short (killed after its Nth rename, whichever file that was) is
# completed by the next: the first fill and an update alike. Afterwards every
# delivered file is in place and known, so that the next version updates
# each one. A stand-in mv counts the renames and kills the launcher.
fake_bin="$work/fake-bin"
mkdir "$fake_bin"
printf '%s\n' '#!/bin/sh' "\"$(command -v mv)\" \"\$@\" || exit" \
  'count=$(($(cat "$MV_COUNT") + 1))' 'echo "$count" >"$MV_COUNT"' \
  '[ "$count" -lt "$MV_CUT_AFTER" ] || kill -KILL "$PPID"' >"$fake_bin/mv"
chmod +x "$fake_bin/mv"
cp -a "$share" "$work/share-before-cuts"
# cut_launcher HOME CUT: a launcher run killed after CUT renames.
cut_launcher() {
  echo 0 >"$work/mv-count"
  status=0
  env -i PATH="$fake_bin:$PATH" HOME="$1" MV_COUNT="$work/mv-count" MV_CUT_AFTER="$2" "$launcher" \
    >"$work/out" 2>&1 || status=$?
  ((status == 137)) || fail "cut after $2 renames: the launcher was not cut (status $status)"
}
# newer_levels: a new version of every delivered level.
newer_levels() { for level in "$share"/*.zml; do echo "newer" >>"$level"; done; }
# all_delivered HOME WHAT: every delivered file stands in HOME's game directory as installed.
all_delivered() {
  for file in "$share"/*; do
    same "$file" "$1/.local/share/zokii/${file##*/}" || fail "$2: ${file##*/} is not the delivered one"
  done
}
for cut in 1 2 5; do
  cut_home="$work/cut-$cut"
  mkdir "$cut_home"
  cut_launcher "$cut_home" "$cut"
  run_launcher HOME="$cut_home"
  all_delivered "$cut_home" "first fill cut after $cut renames, then run again"
  newer_levels
  cut_launcher "$cut_home" "$cut"
  run_launcher HOME="$cut_home"
  all_delivered "$cut_home" "update cut after $cut renames, then run again"
  newer_levels
  run_launcher HOME="$cut_home"
  all_delivered "$cut_home" "the version after the cuts after $cut renames"
  rm -rf "$share" && cp -a "$work/share-before-cuts" "$share"
done

pass "launcher"
