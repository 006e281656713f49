#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (-DLEXIVO_FUZZ=ON, ASan and UBSan, in
# build/fuzz) and runs each for a short while on its seed corpus, so that a target that no
# longer compiles, or an input that crashes one, fails CI. The seeds are read from
# tests/fuzz/corpus/NAME and never written to: what a run learns goes to build/fuzz/corpus/NAME
# and a crashing input to build/fuzz/artifacts/. Usage: scripts/fuzz-check.sh [SECONDS_EACH]
# (default 20: about two minutes for the six targets once built).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LEXIVO_FUZZ_DIR:-$root/build/fuzz}
seconds=${1:-20}
for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
mapfile -t targets < <(sed -n 's/^lexivo_fuzzer(\(fuzz_[a-z_]*\) .*/\1/p' "$root/tests/fuzz/CMakeLists.txt")
((${#targets[@]} > 0)) || { echo "fuzz: no lexivo_fuzzer(...) in tests/fuzz/CMakeLists.txt" >&2; exit 1; }
if [[ ! -f $build_dir/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVO_FUZZ=ON >&2 \
    || { echo "fuzz: cmake configure failed" >&2; exit 1; }
fi
cmake --build "$build_dir" -j "${LEXIVO_JOBS:-2}" --target "${targets[@]}" >&2 \
  || { echo "fuzz: a fuzz target does not build" >&2; exit 1; }
mkdir -p "$build_dir/artifacts"
status=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  seeds=$root/tests/fuzz/corpus/$name
  [[ -d $seeds ]] || { echo "fuzz: $target has no seed corpus $seeds" >&2; status=1; continue; }
  learnt=$build_dir/corpus/$name
  mkdir -p "$learnt"
  echo "fuzz: $target for ${seconds}s" >&2
  # The first folder is the one libFuzzer adds to; the seeds are only read.
  if ! LEXIVO_RESOURCE_DIR=$root/resources "$build_dir/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$target-" \
      "$learnt" "$seeds" >"$build_dir/$target.log" 2>&1; then
    tail -n 40 "$build_dir/$target.log" >&2
    echo "fuzz: $target failed (whole output: $build_dir/$target.log; the input: $build_dir/artifacts/)" >&2
    status=1
  fi
done
((status == 0)) && echo "fuzz: every target ran clean" >&2
exit "$status"
