#!/usr/bin/env bash
# record_and_replay.sh GAME REPLAY DATA_DIR, in a virtual X display
# (under_xvfb.sh): a short game played with real key presses (xdotool) in
# the window, recorded with --record: the menu, moves, the quit question, the
# window's own keys (F1's panel, F3's pause, F2's status line), a key of the
# player's key map, a caught player, an F12 screenshot at the end. The
# recording holds none of the window's keys, and the mapped key as the arrow it
# stands for. Then zokii-replay of the
# recording, in a directory with other saves, gives the same screenshot to
# the pixel and the same trace; --watch shows the same run in the window,
# changes no file, and ends early with Esc.
set -euo pipefail
game="$1" replay="$2" data="$3"
readonly wait_steps=200  # of 0.05 s: ten seconds at most for each wait
readonly caught_wait=60  # seconds of play at most: eight ghosts catch a player who stands still well before
command -v xdotool >/dev/null || { echo "skipped: xdotool is not installed"; exit 77; }

work="$(mktemp -d "${TMPDIR:-/tmp}/zokii-record-test.XXXXXX")"
pid=""
cleanup() {
  [[ -z "$pid" ]] || kill "$pid" 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
fresh_dir() {
  mkdir -p "$1"
  cp -- "$data"/* "$1"/
}
# The window of the game started last (window), focused for the key presses.
window=""
focus_window() {
  local step
  window=""
  for ((step = 0; step < wait_steps; ++step)); do
    window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" && [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended before its window showed: $(cat "$work/game.log")"
    sleep 0.05
  done
  [[ -n "$window" ]] || fail "no window named $1"
  xdotool windowfocus --sync "$window"
}
press() {
  sleep "$1"
  xdotool key --clearmodifiers "$2"
}
# The game's status once it ends by itself, or after ten seconds.
wait_for_end() {
  local step
  for ((step = 0; step < wait_steps; ++step)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  status=0
  wait "$pid" || status=$?
  pid=""
}
sums() { (cd "$1" && sha256sum -- *); }
title() { xdotool getwindowname "$window" 2>/dev/null || true; }
# Waits while the window's title shows the state of play: it drops it once
# the game is over. So the recording ends as soon after the catch as it can.
wait_for_game_over() {
  local step
  for ((step = 0; step < caught_wait * 20; ++step)); do
    [[ "$(title)" == *"Lives "* ]] || return 0
    kill -0 "$pid" 2>/dev/null || fail "the game ended while it was played: $(cat "$work/game.log")"
    sleep 0.05
  done
  fail "the player was not caught in $caught_wait s: the title is $(title)"
}

# The player's own saves: one life and eight ghosts, and a table any score enters.
played="$work/played"
fresh_dir "$played"
printf '0,1,1,8,0\r\n' >"$played/datae01.dat"
for _ in 1 2 3 4 5 6 7 8 9 10; do printf '"Nobody",0,0\r\n'; done >"$played/hs.dat"
printf 'key-map on\n' >"$played/preferences.txt"  # W A S D steer too

(cd "$played" && exec "$game" --record "$work/recording.txt" --trace "$work/played-trace.txt") \
  >"$work/game.log" 2>&1 &
pid=$!
focus_window '^ZOKII$'
press 4 x           # the title
press 1 Down        # the main menu's cursor, down and up again
press 0.5 Up
press 0.5 Return    # Play the Game
press 2 Escape      # the quit question ...
press 0.7 n         # ... answered no
press 0.5 Left      # moves
press 1 Up
press 0.5 F1        # the window's keys: the panel of the keys, closed with Esc ...
press 1 Escape
press 0.5 F3        # ... a pause ...
press 1 Pause
press 0.5 F2        # ... and the status line
press 0.5 d         # the key map's right
wait_for_game_over  # caught, the one life lost (the replay's state tells)
press 1 F12
for ((step = 0; step < wait_steps; ++step)); do
  [[ -s "$played/zokii-0001.png" ]] && break
  sleep 0.05
done
[[ -s "$played/zokii-0001.png" ]] || fail "F12 saved no screenshot"
kill -TERM "$pid"
wait_for_end
((status == 0)) || fail "the recorded game ended with status $status: $(cat "$work/game.log")"
recording="$work/recording.txt"
grep -q '^seed [0-9]*$' "$recording" || fail "the recording has no seed"
grep -q '^file datae01.dat 0,1,1,8,0\\r\\n$' "$recording" || fail "the recording lacks the settings it began with"
grep -qE '^[0-9.]+ screenshot zokii-0001\.png$' "$recording" || fail "the recording lacks the screenshot"
grep -qE '^[0-9.]+ key Esc$' "$recording" || fail "the recording lacks Esc"
grep -qE '^[0-9.]+ arrow right$' "$recording" || fail "the recording lacks the key map's right"
other_keys="$(grep -E '^[0-9.]+ (key|type) ' "$recording" | grep -vE ' key (x|Enter|Esc|n)$' || true)"
[[ -z "$other_keys" ]] || fail "the recording holds keys the game never saw: $other_keys"
tail -1 "$recording" | grep -qE '^[0-9.]+ stop$' || fail "the recording does not end with stop"
echo "recorded $(grep -cE '^[0-9]' "$recording") events"

# The replay, in a directory of the delivered saves, which it leaves alone.
replayed="$work/replayed"
fresh_dir "$replayed"
before="$(sums "$replayed")"
# A look at the state when the run ends: the player was caught.
stop_line="$(tail -1 "$recording")"
{ sed '$d' "$recording"; echo "${stop_line%% *} state end.json"; echo "$stop_line"; } >"$work/checked.txt"
(cd "$replayed" && "$replay" --trace "$work/replayed-trace.txt" "$work/checked.txt") ||
  fail "zokii-replay of the recording failed"
cmp -s "$played/zokii-0001.png" "$replayed/zokii-0001.png" || fail "the replay's screenshot differs"
cmp -s "$work/played-trace.txt" "$work/replayed-trace.txt" ||
  fail "the replay's trace differs: $(diff "$work/played-trace.txt" "$work/replayed-trace.txt" | head -5)"
grep -q '"livesLeft": *0[,}]' "$replayed/end.json" || fail "the player was not caught: $(head -c 300 "$replayed/end.json")"
rm "$replayed/zokii-0001.png" "$replayed/end.json"
[[ "$(sums "$replayed")" == "$before" ]] || fail "the replay changed the directory"
echo "the replay gave the same screenshot and the same trace ($(wc -l <"$work/played-trace.txt") lines)"

# Watched in the window, the recording plays the same run and changes no file.
watched="$work/watched"
fresh_dir "$watched"
before="$(sums "$watched")"
(cd "$watched" && exec "$game" --watch "$recording" --trace "$work/watched-trace.txt") >"$work/game.log" 2>&1 &
pid=$!
recorded_s=$(($(tail -1 "$recording" | cut -d. -f1 | cut -d' ' -f1) / 1000))
for ((step = 0; step < (2 * recorded_s + 20) * 20; ++step)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
wait_for_end
((status == 0)) || fail "the watched recording ended with status $status: $(cat "$work/game.log")"
cmp -s "$work/played-trace.txt" "$work/watched-trace.txt" ||
  fail "the watched run's trace differs: $(diff "$work/played-trace.txt" "$work/watched-trace.txt" | head -5)"
[[ "$(sums "$watched")" == "$before" ]] || fail "watching changed the directory: $(ls "$watched" | head)"
echo "the watched recording ran the same and changed no file"

# Esc ends a watched recording early.
(cd "$watched" && exec "$game" --watch "$recording" --trace "$work/esc-trace.txt") >"$work/game.log" 2>&1 &
pid=$!
focus_window '^ZOKII \(watching a recording\)$'
press 2 Escape
wait_for_end
((status == 0)) || fail "Esc ended the watched recording with status $status"
last="$(tail -1 "$work/esc-trace.txt")"
[[ "$last" == *" end 0" ]] || fail "the watched run did not end: $last"
((${last%% *} < $(tail -1 "$work/played-trace.txt" | cut -d' ' -f1))) || fail "Esc did not end the watch early"
echo "Esc ended the watched recording at ${last%% *} ms"
