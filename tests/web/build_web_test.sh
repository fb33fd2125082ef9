#!/usr/bin/env bash
# The README's way to the web page, taken in a fresh copy of the checkout
# (the files git knows of, so no build directory and no node_modules):
# tools/build-web alone builds the page, and tools/build-web --serve serves
# it so that it loads in headless Chromium. Run by the test command after
# tools/build-web --test, which installs the browser test's playwright-core.
#
#   build_web_test.sh SOURCE_DIR
set -euo pipefail
source="$(cd "$1" && pwd)"
readonly wait_steps=1200  # of 0.05 s: a minute at most for the server to answer

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "skipped: $source is not a git checkout"; exit 0; }
copy="$(mktemp -d "${TMPDIR:-/tmp}/zokii-fresh-clone.XXXXXX")"
server=""
cleanup() {
  [[ -z "$server" ]] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; } || true
  rm -rf -- "$copy"
}
trap cleanup EXIT
# Files deleted but not yet committed are listed too: tar passes them by.
git -C "$source" ls-files -z --cached --others --exclude-standard |
  tar -C "$source" --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -C "$copy" -xf -

echo "tools/build-web in a fresh copy of the checkout"
"$copy/tools/build-web" >"$copy/build.log" 2>&1 || fail "tools/build-web failed: $(tail -20 "$copy/build.log")"
for file in zokii.html zokii.js zokii.wasm zokii.data zokii-edit.html zokii-edit.js zokii-edit.wasm zokii-edit.data \
            zokii.webmanifest zokii-192.png zokii-512.png zokii-sw.js; do
  [[ -s "$copy/build-web/web/$file" ]] || fail "tools/build-web made no $file"
done

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
echo "tools/build-web --serve on port $port"
PORT="$port" "$copy/tools/build-web" --serve >"$copy/serve.log" 2>&1 &
server=$!
for ((step = 0; ; ++step)); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || fail "tools/build-web --serve ended: $(tail -20 "$copy/serve.log")"
  ((step < wait_steps)) || fail "tools/build-web --serve did not answer on port $port"
  sleep 0.05
done
grep -q "^ZOKII: http://127.0.0.1:$port/zokii.html" "$copy/serve.log" || fail "--serve did not say where: $(cat "$copy/serve.log")"
node "$source/tests/web/served_page_test.mjs" "http://127.0.0.1:$port/zokii.html"
