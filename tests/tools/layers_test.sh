#!/usr/bin/env bash
# The folders of src/ stand in layers, as the top of src/flow/program.cpp
# tells: a file includes only files of its own folder or of a folder below
# it. From the bottom: the machine, what every subsystem uses, the
# subsystems (each above those before it), the frame of the program, and the
# programs' main files on top. platform/sdl/ and platform/web/ are the
# machine's backends, part of its layer.
#
#   layers_test.sh SOURCE_DIR
set -euo pipefail
source="$1"
. "$source/tests/install/test_lib.sh"
readonly layers=(platform core sprites maze player scores ghosts flow programs)

declare -A rank
for ((i = 0; i < ${#layers[@]}; ++i)); do rank[${layers[i]}]=$i; done
for layer in "${layers[@]}"; do [[ -d "$source/src/$layer" ]] || fail "src/$layer/ is missing"; done

cd "$source/src"
wrong=()
checked=0
while IFS= read -r file; do
  folder="${file%%/*}"
  [[ -n "${rank[$folder]:-}" ]] || fail "src/$file stands in no layer: add its folder to the layers of this test"
  while IFS= read -r included; do
    target="${included%%/*}"
    [[ -n "${rank[$target]:-}" && -f "$included" ]] || continue  # the system's, or the tools'
    checked=$((checked + 1))
    ((rank[$target] <= rank[$folder])) || wrong+=("src/$file includes $included, a layer above it")
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\n' | sort)

((checked > 100)) || fail "only $checked includes of src/ read"
((${#wrong[@]} == 0)) || fail "$(printf '%s\n' "${wrong[@]}")"
pass "$checked includes of src/, none up a layer"
