#!/usr/bin/env bash
# Configures and builds Lexivo in Release. Usage: scripts/build.sh BUILD_DIR [extra cmake args]
# Incremental: an existing build directory is re-built, after the extra cmake arguments (when
# there are any) are applied to its cache. All progress goes to standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1; shift

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >&2 \
    || { echo "build: cmake configure failed" >&2; exit 1; }
elif (($# > 0)); then
  cmake "$build_dir" "$@" >&2 || { echo "build: cmake configure failed" >&2; exit 1; }
fi
cmake --build "$build_dir" -j "${LEXIVO_JOBS:-2}" >&2 \
  || { echo "build: compilation failed" >&2; exit 1; }
