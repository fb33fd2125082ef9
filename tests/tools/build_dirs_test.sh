#!/usr/bin/env bash
# No command of tools/ configures a build directory another one configures,
# and none configures build/, which is the README's Install build: each
# builds in one of its own. The commands run in a copy of the checkout with
# stand-ins for cmake and for what they start around it (the package tools,
# npm, emscripten, ...); the stand-in cmake notes every directory configured
# and the command that configured it, and makes the directory as if.
#
#   build_dirs_test.sh SOURCE_DIR
set -euo pipefail
source="$1"
. "$source/tests/install/test_lib.sh"
readonly seconds=120  # for one command's run with stand-ins

work="$(make_temp_dir)"
copy="$work/checkout"
mkdir "$copy"
tar -C "$source" --exclude=node_modules -cf - tools tests data docs .clang-format | tar -C "$copy" -xf -
stand_ins="$work/bin"
mkdir "$stand_ins"
cat >"$stand_ins/cmake" <<'EOF'
#!/bin/bash
# Configuring: note the directory and the command whose code called cmake.
args=("$@")
for ((i = 0; i < $#; ++i)); do
  if [[ "${args[i]}" == -B ]]; then
    dir="$(realpath -m -- "${args[i + 1]}")"
    caller="$(tr '\0' ' ' </proc/$PPID/cmdline)"
    echo "${dir#"$ZOKII_TEST_COPY"/}|$caller" >>"$ZOKII_TEST_CONFIGURED"
    mkdir -p "$dir"
    echo "CMAKE_HOME_DIRECTORY:INTERNAL=$ZOKII_TEST_COPY" >"$dir/CMakeCache.txt"
  fi
done
exit 0
EOF
for command in ctest cpack apt-get npm node clang-14 sudo; do printf '#!/bin/sh\nexit 0\n' >"$stand_ins/$command"; done
printf '#!/bin/sh\necho "install ok installed"\n' >"$stand_ins/dpkg-query"
printf '#!/bin/sh\necho "%s/emscripten"\n' "$work" >"$stand_ins/em-config"
printf '#!/bin/sh\nexit 1\n' >"$stand_ins/Xvfb"
chmod +x "$stand_ins"/*

# Each command that builds, with arguments that keep its run short.
runs=(
  "tools/play" "tools/test" "tools/build-web" "tools/build-web --test" "tools/dev/make-screenshots"
  "tools/dev/fuzz 1" "tools/dev/bench --runs 1 --only replay"
  "tools/dev/soak 1 --max-runs 1 --jobs 1 --keep $work/soak-failures" "tools/dev/level-table"
)
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086
  (cd "$work" && PATH="$stand_ins:$PATH" JOBS=1 ZOKII_TEST_COPY="$copy" ZOKII_TEST_CONFIGURED="$work/configured" \
    timeout "$seconds" $copy/$run >"$work/out" 2>&1) || true
done
[[ -s "$work/configured" ]] || fail "no command configured a build directory"
echo "configured (directory|by):"
sed "s|$copy/||g" "$work/configured" | sort -u

# The command that configured each directory: the tools/ script in its call.
owners="$(sed -E "s#^([^|]*)\\|.*$copy/(tools/[^ ]*).*#\\1 \\2#" "$work/configured" | sort -u)"
awk '{ print $1 }' <<<"$owners" | grep -qx build && fail "build/ is configured by: $(grep '^build ' <<<"$owners")"
shared="$(awk '{ print $1 }' <<<"$owners" | uniq -d)"
[[ -z "$shared" ]] || fail "configured by more than one command: $(grep -F "$shared" <<<"$owners")"
pass "every command of tools/ builds in a directory of its own"
