#!/usr/bin/env bash
# The memory model's fit of 100,000 simulated reviews (bench/FitBenchmark.cpp: the median time
# of a whole fit and the peak memory, the gradient libraries side by side) beside the reference
# optimizer's own fit of the same history (fsrs-rs through @open-spaced-repetition/binding, run
# under Node by tools/fsrs-fixture/reference-fit.mjs), in one run so that both see the same
# machine. Without Node or the binding only Lexivo's side is printed.
#
#   bench/fit_bench.sh [BUILD_DIR] [RUNS]     (default: build/bench, 5 runs)
#
# BUILD_DIR is configured (Release, benchmarks on) and fit_bench built if needed; the binding
# is installed into tools/fsrs-fixture (npm install --no-save) when npm is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
runs=${2:-5}

if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVO_BUILD_BENCHMARKS=ON >&2
fi
cmake --build "$build" -j "${LEXIVO_JOBS:-2}" --target fit_bench >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/fit_bench" --csv "$work/history.csv" --runs "$runs"

fixture=$root/tools/fsrs-fixture
if ! command -v node >/dev/null; then
  echo "reference    not run: no node" >&2
  exit 0
fi
if [[ ! -d $fixture/node_modules/@open-spaced-repetition/binding ]]; then
  (cd "$fixture" && npm install --no-save --silent @open-spaced-repetition/binding@0.5.0 >&2) ||
    { echo "reference    not run: the binding could not be installed" >&2; exit 0; }
fi
node "$fixture/reference-fit.mjs" "$work/history.csv" "$runs"
