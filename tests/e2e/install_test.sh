#!/usr/bin/env bash
# Installs lexivo into a temporary prefix, moves the prefix elsewhere (an installed program finds
# its resources wherever it is), and runs the installed program with the source and build trees
# out of reach: covered by empty folders in a mount namespace of its own where the system allows
# one. Checks the installed files, `lexivo lookup house`, that `lexivo --screenshot` draws
# the very picture the build tree's program draws and, given a display (DISPLAY set, e.g. by
# xvfb-run), that the installed program opens its window. The desktop entry and the AppStream
# file are validated when desktop-file-validate and appstreamcli are installed.
#   [xvfb-run -a] install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/staged" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
mv "$work/staged" "$work/moved"
prefix=$work/moved

for file in bin/lexivo share/lexivo/main-interface.json share/lexivo/fonts.conf share/lexivo/Lexivo.momd \
            share/lexivo/search1.jpg share/applications/lexivo.desktop \
            share/icons/hicolor/256x256/apps/lexivo.png share/icons/hicolor/scalable/apps/lexivo.svg \
            share/metainfo/org.lexivo.Lexivo.metainfo.xml; do
  [[ -f $prefix/$file ]] || fail "$file was not installed"
done
[[ -x $prefix/bin/lexivo ]] || fail "bin/lexivo is not executable"

# A PNG's size is in its header: bytes 16..23, two big-endian 32-bit numbers.
icon_size=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/256x256/apps/lexivo.png" |
  awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')
[[ $icon_size == 256x256 ]] || fail "the 256x256 icon is $icon_size"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/lexivo.svg" || fail "the scalable icon is no SVG"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/lexivo.desktop" || fail "the desktop entry is not valid"
else
  echo "install test: desktop-file-validate is not installed, desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.lexivo.Lexivo.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "the AppStream metainfo is not valid"; }
else
  echo "install test: appstreamcli is not installed, metainfo not validated"
fi

# The picture the build tree's program draws of the first screen, to compare with.
"$build/app/lexivo" --data-dir "$work/reference" --screenshot "$work/reference.png" >/dev/null 2>&1 ||
  fail "the build tree's lexivo could not draw the reference screenshot"

# Runs the installed program with nothing of the developer's environment; where a mount
# namespace can be had, the source and build trees are empty in it.
hide=()
if unshare -rm true 2>/dev/null; then
  hide=(unshare -rm sh -c 'for dir in "$1" "$2"; do [ -d "$dir" ] && mount -t tmpfs none "$dir"; done
                           shift 2; exec "$@"' hide "$source" "$build")
else
  echo "install test: no mount namespace here; the build tree stays visible, the program's lookup rules alone keep it out"
fi
# A sanitizer build keeps its options (the suppression file lies in the hidden source tree, so
# the test gives options that need none).
sanitizer=()
for name in ASAN_OPTIONS UBSAN_OPTIONS; do
  [[ -n ${!name:-} ]] && sanitizer+=("$name=${!name}")
done
display=()
[[ -n ${DISPLAY:-} ]] && display=(DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" LEXIVO_EXIT_AFTER_FIRST_FRAME=1)
installed() {
  (cd "$work" && "${hide[@]}" env -i HOME="$work/home" PATH=/usr/bin:/bin "${sanitizer[@]}" "$prefix/bin/lexivo" "$@")
}
installed_window() {
  (cd "$work" && "${hide[@]}" env -i HOME="$work/home" PATH=/usr/bin:/bin "${sanitizer[@]}" "${display[@]}" "$prefix/bin/lexivo" "$@")
}

if [[ ${#hide[@]} -gt 0 ]]; then
  installed --version >/dev/null 2>&1 || fail "the installed lexivo does not start with the trees hidden"
  "${hide[@]}" test -e "$source/CMakeLists.txt" && fail "the source tree is still visible in the namespace"
fi

installed lookup house >"$work/lookup.out" 2>"$work/lookup.err" ||
  { cat "$work/lookup.err" >&2; fail "lexivo lookup house failed"; }
grep -qx $'house\tcasa' "$work/lookup.out" || fail "lexivo lookup house printed: $(cat "$work/lookup.out")"

installed --data-dir "$work/data" --screenshot "$work/installed.png" >"$work/shot.out" 2>"$work/shot.err" ||
  { cat "$work/shot.err" >&2; fail "the installed lexivo --screenshot failed"; }
cmp -s "$work/installed.png" "$work/reference.png" ||
  fail "the installed program draws another picture than the build tree's (resources missing?): $(cat "$work/shot.err")"

if [[ ${#display[@]} -gt 0 ]]; then
  installed_window --data-dir "$work/window" >"$work/window.out" 2>"$work/window.err" ||
    { cat "$work/window.err" >&2; fail "the installed lexivo could not show its window"; }
else
  echo "install test: no display, the installed program's window not opened"
fi

echo "install test: installed, moved, validated; lookup, screenshot and window work from the prefix alone"
