#!/usr/bin/env bash
# Run by deb_test.sh in a virtual X display (tests/platform/sdl/under_xvfb.sh): starts the unpacked package's launcher
# for a player with a fresh home, waits for the game's window, saves a
# screenshot with F12 (when xdotool is there to press it), and closes the
# game, which then ends normally.
set -euo pipefail
. "$(dirname "$0")/test_lib.sh"
root="$ZOKII_TEST_ROOT" home="$ZOKII_TEST_HOME"
game_dir="$home/.local/share/zokii"
readonly wait_steps=200  # of 0.05 s: ten seconds at most for each wait

env -i PATH="/usr/bin:/bin" HOME="$home" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  "$root/usr/games/zokii" >"$home/game.log" 2>&1 &
game=$!

# wait_for WHAT COMMAND...: until the command succeeds, while the game runs.
wait_for() {
  local what="$1" step
  shift
  for ((step = 0; step < wait_steps; ++step)); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$game" 2>/dev/null || fail "the game ended before $what: $(cat "$home/game.log")"
    sleep 0.05
  done
  fail "no $what after $((wait_steps / 20)) s"
}

wait_for "the game directory" test -f "$game_dir/hs.dat"
if command -v xdotool >/dev/null; then
  wait_for "the window" xdotool search --onlyvisible --name '^ZOKII$'
  window="$(xdotool search --onlyvisible --name '^ZOKII$' | head -1)"
  xdotool windowfocus "$window"
  sleep 0.5  # the title screen is drawn
  xdotool key --clearmodifiers F12
  wait_for "screenshot after F12" test -s "$game_dir/zokii-0001.png"
  png_is "$game_dir/zokii-0001.png" 640 480 2
  echo "F12 saved zokii-0001.png ($(stat -c %s "$game_dir/zokii-0001.png") bytes)"
else
  sleep 2
  kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$home/game.log")"
  echo "xdotool missing: the game runs, F12 not tried"
fi

kill -TERM "$game"
status=0
wait "$game" || status=$?
((status == 0)) || fail "the game ended with status $status when closed: $(cat "$home/game.log")"
[[ -f "$home/.config/zokii/preferences.txt" && ! -e "$game_dir/preferences.txt" ]] ||
  fail "the window's preferences are not in ~/.config/zokii"
echo "the installed game started for a new player, kept its window's preferences in ~/.config/zokii and ended normally"
