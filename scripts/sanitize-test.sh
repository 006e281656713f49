#!/usr/bin/env bash
# Builds Lexivo and every test with AddressSanitizer and UndefinedBehaviorSanitizer in a build
# folder of its own, then runs the whole suite there. Any sanitizer report fails the test that
# made it. Usage: scripts/sanitize-test.sh [ctest args]   (LEXIVO_SANITIZE_DIR picks the folder)
# The first run is a full build (sanitized objects share nothing with the normal build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LEXIVO_SANITIZE_DIR:-$root/build/sanitize}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DLEXIVO_BUILD_TESTS=ON -DLEXIVO_BUILD_BENCHMARKS=OFF -DLEXIVO_SANITIZE=address,undefined \
  "${launcher[@]}" >&2 || { echo "sanitize: cmake configure failed" >&2; exit 1; }
# The build runs each test program to list its tests: with the same options as the tests.
# shellcheck source=/dev/null
source "$build_dir/sanitizer-environment.sh"
cmake --build "$build_dir" -j "${LEXIVO_JOBS:-2}" >&2 || { echo "sanitize: build failed" >&2; exit 1; }
cd "$build_dir"
ctest --output-on-failure -j "${LEXIVO_JOBS:-2}" "$@"
