#!/usr/bin/env bash
# Makes the Debian package with `cpack -G DEB` and checks what a system installing it gets: the
# program and its resources under /usr, and dependencies on the libraries it links and on the
# fonts it draws with, its copyright file, changelog and manual page, and Debian's own checker,
# lintian, finding no error and no warning (where lintian is installed). Skipped (status 77)
# where dpkg-deb or dpkg-shlibdeps is missing.
#   package_test.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "package test: $tool is not installed, skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/out/lexivo_*.deb 2>/dev/null | head -n 1)
[[ -n $deb ]] || fail "no lexivo_*.deb was made"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libcairo2 libpango-1.0-0 libjpeg62-turbo libsqlite3-0 libicu fonts-lato \
               fonts-urw-base35 fonts-dejavu-core fontconfig libespeak-ng1 espeak-ng-data; do
  [[ ", $depends" == *", $package"* ]] || fail "the package does not depend on $package: $depends"
done
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/files"
for file in ./usr/bin/lexivo ./usr/share/lexivo/main-interface.json ./usr/share/applications/lexivo.desktop \
            ./usr/share/icons/hicolor/256x256/apps/lexivo.png ./usr/share/metainfo/org.lexivo.Lexivo.metainfo.xml \
            ./usr/share/doc/lexivo/copyright ./usr/share/doc/lexivo/changelog.gz ./usr/share/man/man1/lexivo.1.gz; do
  grep -qx "$file" "$work/files" || fail "the package lacks $file"
done
if command -v lintian >/dev/null; then
  # lintian warns that it runs as root where the tests do; that line is no finding.
  lintian --tag-display-limit 0 --fail-on error,warning "$deb" >"$work/lintian" 2>&1 ||
    { cat "$work/lintian" >&2; fail "lintian found errors or warnings"; }
  echo "package test: lintian found no error and no warning"
else
  echo "package test: lintian is not installed, not run"
fi
echo "package test: $(basename "$deb") depends on: $depends"
