#!/usr/bin/env bash
# under_xvfb.sh COMMAND...: runs the command, silent, in a virtual X display
# of its own. Skipped (status 77 for CTest) when Xvfb is not installed.
#
# The server picks its own free display (-displayfd), so that tests running
# side by side never race for one, as they can with xvfb-run -a.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }
readonly wait_steps=200  # of 0.05 s: ten seconds at most for the server

display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>"$display_file.log" &
server=$!
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -f "$display_file" "$display_file.log"
}
trap stop_server EXIT
for ((step = 0; step < wait_steps; ++step)); do
  [[ -s "$display_file" ]] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start: $(cat "$display_file.log")" >&2; exit 1; }
  sleep 0.05
done
[[ -s "$display_file" ]] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -1 "$display_file")"
unset XAUTHORITY WAYLAND_DISPLAY
# X11 and SDL keep allocations until the process ends; LeakSanitizer would
# report those, not ours.
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$@"
