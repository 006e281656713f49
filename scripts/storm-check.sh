#!/usr/bin/env bash
# A short input storm over every screen and device with the sanitized program (a fixed list of
# seeds, so that every run plays the same scripts). Needs scripts/sanitize-test.sh to have built
# build/sanitize. Usage: scripts/storm-check.sh [SEEDS] [EVENTS_PER_SCRIPT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LEXIVO_SANITIZE_DIR:-$root/build/sanitize}
# shellcheck source=/dev/null
source "$build_dir/sanitizer-environment.sh"
"$build_dir/tools/storm/lexivo-storm" --binary "$build_dir/app/lexivo" \
  --seeds "${1:-1-2}" --events "${2:-400}" --out "$root/build/storm-failures"
