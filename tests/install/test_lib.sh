# Helpers shared by the install, launcher and package tests.

# The temporary directories of this test, removed when it ends.
temp_dirs=()
cleanup_temp_dirs() { ((${#temp_dirs[@]} == 0)) || rm -rf -- "${temp_dirs[@]}"; }
trap cleanup_temp_dirs EXIT

make_temp_dir() {
  local dir
  dir="$(mktemp -d "${TMPDIR:-/tmp}/zokii-install-test.XXXXXX")"
  temp_dirs+=("$dir")
  echo "$dir"
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

pass() { echo "passed: $*"; }

# CTest counts a test that exits with this status as skipped.
readonly skip_status=77
skip() {
  echo "skipped: $*"
  exit "$skip_status"
}

# The version in the project's CMakeLists.txt.
project_version() { sed -n 's/^project(zokii VERSION \([0-9.]*\).*/\1/p' "$1/CMakeLists.txt"; }

# png_is FILE WIDTH HEIGHT COLOUR_TYPE: the PNG signature and its header.
png_is() {
  local file="$1" header
  [[ "$(od -An -tx1 -N8 "$file" | tr -d ' \n')" == 89504e470d0a1a0a ]] || fail "$file is no PNG"
  header="$(od -An -tu1 -j16 -N10 "$file" | tr -s ' \n' ' ')"
  read -r w3 w2 w1 w0 h3 h2 h1 h0 depth type <<<"$header"
  ((((w3 << 24) | (w2 << 16) | (w1 << 8) | w0) == $2 && ((h3 << 24) | (h2 << 16) | (h1 << 8) | h0) == $3)) ||
    fail "$file is not $2 x $3"
  ((depth == 8 && type == $4)) || fail "$file has colour type $type, depth $depth"
}

# The sizes of the icons, in pixels: software centres ask for 256 and 512.
readonly icon_sizes=(32 64 128 256 512)

# installed_files SOURCE BINDIR GAMEDIR DATADIR MANDIR: every file the game
# installs, as "PATH MODE" lines, under the directories given.
installed_files() {
  local source="$1" bindir="$2" gamedir="$3" datadir="$4" mandir="$5" file program size page doc
  local docdir="$datadir/doc/zokii"
  for program in zokii zokii-level zokii-replay; do echo "$bindir/$program 755"; done
  echo "$gamedir/zokii 755"
  for file in "$source"/data/*; do echo "$datadir/zokii/${file##*/} 644"; done
  echo "$datadir/applications/zokii.desktop 644"
  echo "$datadir/metainfo/org.zokii.zokii.metainfo.xml 644"
  for size in "${icon_sizes[@]}"; do echo "$datadir/icons/hicolor/${size}x$size/apps/zokii.png 644"; done
  for page in zokii zokii-level zokii-replay; do echo "$mandir/man6/$page.6.gz 644"; done
  for doc in README.md copyright changelog.gz; do echo "$docdir/$doc 644"; done
  for file in "$source"/licenses/*; do echo "$docdir/licenses/${file##*/} 644"; done
}

# hardened BINARY FORTIFY: the ELF binary is a position-independent
# executable with full RELRO (a GNU_RELRO segment, every symbol bound at
# start), calls the stack protector's check, and with FORTIFY 1 calls
# _FORTIFY_SOURCE's checked functions (__snprintf_chk and the like).
hardened() {
  local binary="$1" fortify="$2" dynamic symbols
  readelf -h "$binary" | grep -Eq 'Type: +DYN' || fail "$binary is no position-independent executable"
  dynamic="$(readelf -d "$binary")"
  grep -Eq 'FLAGS_1\).*\bPIE\b' <<<"$dynamic" || fail "$binary is not flagged PIE"
  grep -Eq 'BIND_NOW|FLAGS_1\).*\bNOW\b' <<<"$dynamic" || fail "$binary binds its symbols lazily (no BIND_NOW)"
  readelf -lW "$binary" | grep -q 'GNU_RELRO' || fail "$binary has no RELRO segment"
  symbols="$(readelf --dyn-syms -W "$binary")"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$binary has no stack protector"
  ((fortify == 0)) || grep -Eq '__[a-z0-9_]+_chk\b' <<<"$symbols" ||
    fail "$binary calls none of _FORTIFY_SOURCE's checked functions"
}
