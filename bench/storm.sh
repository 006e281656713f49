#!/usr/bin/env bash
# A long input storm over every screen and device under AddressSanitizer and UBSan, then each
# libFuzzer target for a while. Prints the events run, the screens reached, each fuzzer's runs
# and coverage, and every failure (shrunk failing scripts are kept in build/storm-failures).
#
#   bench/storm.sh [SEEDS] [EVENTS_PER_SCRIPT] [FUZZ_SECONDS]
#   bench/storm.sh 1-67 500 600      # the default: 67 x 6 devices x 500 = 201,000 events, 10 min a fuzzer
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seeds=${1:-1-67}
events=${2:-500}
fuzz_seconds=${3:-600}

"$root/scripts/install-deps.sh"
LEXIVO_SANITIZE_DIR="$root/build/sanitize" "$root/scripts/sanitize-test.sh" -R "^$" >/dev/null  # builds, runs no test
status=0
# shellcheck source=/dev/null
source "$root/build/sanitize/sanitizer-environment.sh"
"$root/build/sanitize/tools/storm/lexivo-storm" --binary "$root/build/sanitize/app/lexivo" \
  --seeds "$seeds" --events "$events" --out "$root/build/storm-failures" || status=1

command -v clang++ >/dev/null || { echo "storm: no clang++, fuzzers skipped" >&2; exit $status; }
CC=clang CXX=clang++ "$root/scripts/build.sh" "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXIVO_FUZZ=ON
for fuzzer in "$root"/build/fuzz/tests/fuzz/fuzz_*; do
  name=$(basename "$fuzzer")
  corpus="$root/build/fuzz-corpus/${name#fuzz_}"
  mkdir -p "$corpus"
  cp -n "$root/tests/fuzz/corpus/${name#fuzz_}"/* "$corpus"/ 2>/dev/null || true
  log="$root/build/fuzz-corpus/$name.log"
  if "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 -artifact_prefix="$root/build/fuzz-corpus/$name-" \
       "$corpus" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED; status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || echo "cov: ?")
  echo "$name: $result, $runs runs in ${fuzz_seconds} s, $cov (log: $log)"
done
exit $status
