#!/usr/bin/env bash
# Builds Lexivo if needed and runs it with the given arguments; ends with lexivo's exit status.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build/release"
exec "$root/build/release/app/lexivo" "$@"
