#!/usr/bin/env bash
# Installs the Debian packages Lexivo builds and tests with, but only those that are missing,
# so a second run costs one dpkg query. Progress goes to standard error.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev
  libcairo2-dev libpango1.0-dev
  libicu-dev libsqlite3-dev
  nlohmann-json3-dev libcli11-dev libexpected-dev libjpeg-dev
  libespeak-ng-dev espeak-ng-data
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-lato fonts-urw-base35 fonts-dejavu-core fontconfig
  xvfb xauth xdotool sqlite3
  desktop-file-utils appstream dpkg-dev
  lintian help2man man-db graphviz
  clang clang-format clang-tidy
  zlib1g-dev syncthing
  apertium apertium-eng-spa lttoolbox lttoolbox-dev libxml2-dev
  hunspell hunspell-es aspell aspell-es
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO=(sudo)
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -qq >&2; then
  echo "install-deps: apt-get update failed" >&2; exit 1
fi
if ! "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2; then
  echo "install-deps: apt-get install failed for: ${missing[*]}" >&2; exit 1
fi
