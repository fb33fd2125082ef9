#!/usr/bin/env bash
# The programs of the build are hardened (see packaging/build_flags.cmake):
# position-independent, full RELRO, the stack protector, and
# _FORTIFY_SOURCE's checks in an optimised build without sanitizers.
#
#   hardening_test.sh BUILD_DIR FORTIFY PROGRAM...
set -euo pipefail
build="$1" fortify="$2"
shift 2
. "$(dirname "$0")/test_lib.sh"
command -v readelf >/dev/null || skip "readelf is not installed"
for program in "$@"; do
  hardened "$build/$program" "$fortify"
  echo "$program is hardened"
done
pass "hardened binaries"
