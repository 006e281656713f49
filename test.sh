#!/usr/bin/env bash
# Builds Lexivo with its tests, warnings as errors (LEXIVO_STRICT_WARNINGS), and runs every test
# through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/test" -DLEXIVO_BUILD_TESTS=ON -DLEXIVO_STRICT_WARNINGS=ON
cd "$root/build/test"
ctest --output-on-failure -j "${LEXIVO_JOBS:-2}" "$@"
