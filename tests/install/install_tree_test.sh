#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, checked file by file: every file
# that must be there is there with its mode and contents, and nothing else is.
#
#   install_tree_test.sh BUILD_DIR SOURCE_DIR BINDIR DATADIR MANDIR GAMEDIR
set -euo pipefail
build="$1" source="$2" bindir="$3" datadir="$4" mandir="$5" gamedir="$6"
. "$(dirname "$0")/test_lib.sh"

prefix="$(make_temp_dir)"
cmake --install "$build" --prefix "$prefix" >/dev/null
docdir="$datadir/doc/zokii"

# The expected tree: path and mode of every file.
expected="$(installed_files "$source" "$bindir" "$gamedir" "$datadir" "$mandir")"
actual="$(cd "$prefix" && find . -not -type d -printf '%P %m\n')"
diff <(sort <<<"$expected") <(sort <<<"$actual") >&2 || fail "the installed tree differs (< expected, > installed)"

# Delivered files arrive unchanged.
for file in "$source"/data/*; do
  cmp "$file" "$prefix/$datadir/zokii/${file##*/}" || fail "${file##*/} changed on the way"
done
cmp "$source/README.md" "$prefix/$docdir/README.md"
for licence in "$source"/licenses/*; do cmp "$licence" "$prefix/$docdir/licenses/${licence##*/}"; done
# The copyright file: the game under the MIT (Expat) licence, the font under its own.
copyright="$prefix/$docdir/copyright"
sed -n '/^Files: \*$/,/^$/p' "$copyright" | grep -qx 'License: Expat' || fail "the game's files are not under Expat"
grep -qx " $(grep -m1 '^Permission is hereby granted' "$source/LICENSE")" "$copyright" ||
  fail "the copyright file lacks the text of LICENSE"
grep -q "Terminus Font" "$copyright" || fail "the copyright file lacks the font's licence"
grep -q "^ SIL OPEN FONT LICENSE Version 1.1" "$copyright" || fail "the copyright file lacks the font licence's text"

# NEWS.md, the changelog and the metainfo's releases name the same versions,
# newest first, the first this one (Debian holds the changelog's to agree).
news_versions="$(sed -n 's/^## \([^ ]*\) (.*/\1/p' "$source/NEWS.md")"
[[ "$(head -1 <<<"$news_versions")" == "$(project_version "$source")" ]] ||
  fail "NEWS.md's latest version is not $(project_version "$source")"
changelog_versions="$(gzip -dc "$prefix/$docdir/changelog.gz" | sed -n 's/^zokii (\(.*\)) unstable; urgency=medium$/\1/p')"
[[ "$changelog_versions" == "$news_versions" ]] || fail "the changelog's versions: $changelog_versions"
if command -v dpkg-parsechangelog >/dev/null; then
  gzip -dc "$prefix/$docdir/changelog.gz" >"$prefix/changelog"
  parsed="$(dpkg-parsechangelog -l "$prefix/changelog" --all --format rfc822 2>&1)"
  [[ "$(sed -n 's/^Version: //p' <<<"$parsed")" == "$news_versions" && "$parsed" != *warning* ]] ||
    fail "dpkg-parsechangelog reads: $parsed"
  rm "$prefix/changelog"
fi

# The launcher knows its version and finds the game and data of this tree.
[[ "$("$prefix/$bindir/zokii" --version)" == "zokii $(project_version "$source")" ]] ||
  fail "zokii --version does not give the project's version"
grep -q '^readonly data_dir=.*/share/zokii"$' "$prefix/$bindir/zokii" || fail "the launcher's data directory"

# The desktop entry starts the launcher and shows the icon.
desktop="$prefix/$datadir/applications/zokii.desktop"
grep -qx 'Exec=zokii' "$desktop" && grep -qx 'Icon=zokii' "$desktop" && grep -qx 'Type=Application' "$desktop" ||
  fail "the desktop entry does not start zokii with its icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi

# The AppStream metainfo: valid, for this version, launching that desktop entry.
metainfo="$prefix/$datadir/metainfo/org.zokii.zokii.metainfo.xml"
if command -v appstreamcli >/dev/null; then appstreamcli validate --pedantic --no-net "$metainfo"; fi
[[ "$(sed -n 's/^ *<release version="\([^"]*\)" date="[0-9-]*">$/\1/p' "$metainfo")" == "$news_versions" ]] ||
  fail "the metainfo's releases are not the versions of NEWS.md"
grep -q '<launchable type="desktop-id">zokii.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch zokii.desktop"
for element in '<developer id="[a-z.]+">' '<color type="primary" scheme_preference="light">#[0-9a-f]{6}</color>' \
  '<color type="primary" scheme_preference="dark">#[0-9a-f]{6}</color>' '<control>keyboard</control>' \
  '<control>gamepad</control>' '<display_length compare="ge" side="shortest">480</display_length>'; do
  grep -Eq "$element" "$metainfo" || fail "the metainfo lacks $element"
done
for shot in $(grep -o 'docs/screenshots/[a-z-]*\.png' "$source/README.md"); do
  grep -q "<image>.*/screenshots/${shot##*/}</image>" "$metainfo" || fail "the metainfo lacks the screenshot $shot"
done

# Icons: RGBA PNGs of their size.
for size in "${icon_sizes[@]}"; do
  png_is "$prefix/$datadir/icons/hicolor/${size}x$size/apps/zokii.png" "$size" "$size" 6
done

# Manual pages: gzip without name or time stamp, and they read as manual pages.
for page in zokii zokii-level zokii-replay; do
  file="$prefix/$mandir/man6/$page.6.gz"
  [[ "$(od -An -tx1 -j4 -N4 "$file" | tr -d ' ')" == 00000000 ]] || fail "$page.6.gz has a time stamp"
  gzip -dc "$file" | head -1 | grep -q '^\.TH ' || fail "$page.6.gz is no manual page"
done
gzip -dc "$prefix/$mandir/man6/zokii.6.gz" | grep -q 'local/share/zokii' ||
  fail "the manual page does not say where the game directory is"

pass "install tree"
