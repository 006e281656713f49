#!/usr/bin/env bash
# Start-up of lexivo as a whole process, against the least a program can do to show the same
# kind of picture, in one run so that both sides see the same machine:
#
#   window    lexivo --scale 2 with LEXIVO_EXIT_AFTER_FIRST_FRAME=1 (the program ends normally as
#             soon as its first frame is on screen, after the store is opened and the first
#             screen built) against bare_window (bench/BareWindow.cpp: SDL2 window, one text
#             drawn by Cairo and Pango into its window surface), both under one Xvfb server;
#   headless  lexivo --scale 2 --screenshot FILE against bare_png (bench/BarePng.cpp: the same
#             text on a canvas of the same size, written to a PNG file).
#
# The two commands of a pair run in turn (A B A B ...) after one warm-up each, so a machine
# that speeds up or slows down during the run moves both. lexivo keeps one data folder for all
# its runs: the warm-up creates the store, the measured runs are ordinary launches. Printed:
# the median wall time and the median peak resident memory (from /usr/bin/time) of each, the
# ratio of the times and the difference of the memory.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]     (default: build/bench, 11 runs; at least 10)
#
# LEXIVO_STARTUP_EVENTS=N gives lexivo a learner with a history of N events (made by
# lexivo-progress-seed) instead of a new one, to see what the length of the history costs.
# LEXIVO_STARTUP_BEFORE=DIR, the build folder of an older version (its lexivo and its
# lexivo-progress-seed built), measures that lexivo too in the same run, on a data folder its own
# seed made (an older program does not open a newer store), each against its bare program.
#
# BUILD_DIR is configured (Release, benchmarks on) and the three programs are built if needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
runs=${2:-11}
((runs >= 10)) || { echo "startup: at least 10 runs, for a median worth quoting" >&2; exit 2; }

if [[ -z ${LEXIVO_STARTUP_INNER:-} ]]; then
  for tool in xvfb-run /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "startup: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
  done
  if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVO_BUILD_BENCHMARKS=ON >&2
  fi
  cmake --build "$build" -j "${LEXIVO_JOBS:-2}" --target lexivo --target bare_window --target bare_png \
    --target lexivo-progress-seed >&2
  exec env LEXIVO_STARTUP_INNER=1 xvfb-run -a -s "-screen 0 1600x1600x24" "$0" "$build" "$runs"
fi

lexivo=$build/app/lexivo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command once; appends its wall seconds to $work/NAME.time and its peak resident
# kilobytes to $work/NAME.rss. A failing run stops the benchmark: its figures would mean nothing.
measure() {
  local name=$1
  shift
  local start end
  start=$EPOCHREALTIME
  if ! /usr/bin/time -f %M -o "$work/rss.one" "$@" >"$work/out" 2>"$work/err"; then
    echo "startup: $name failed: $*" >&2
    sed 's/^/  /' "$work/err" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }' >>"$work/$name.time"
  tail -n 1 "$work/rss.one" >>"$work/$name.rss"
}

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# pair NAME_A NAME_B -- COMMAND_A -- COMMAND_B
pair() {
  local a=$1 b=$2
  shift 3
  local -a left=() right=()
  while [[ $1 != -- ]]; do left+=("$1"); shift; done
  shift
  right=("$@")
  measure warmup "${left[@]}"
  measure warmup "${right[@]}"
  for _ in $(seq "$runs"); do
    measure "$a" "${left[@]}"
    measure "$b" "${right[@]}"
  done
}

report() {
  local title=$1 a=$2 b=$3 time_target=$4 memory_target=$5
  local ta tb ra rb
  ta=$(median "$work/$a.time"); tb=$(median "$work/$b.time")
  ra=$(median "$work/$a.rss"); rb=$(median "$work/$b.rss")
  awk -v title="$title" -v a="$a" -v b="$b" -v ta="$ta" -v tb="$tb" -v ra="$ra" -v rb="$rb" -v n="$runs" \
      -v tt="$time_target" -v mt="$memory_target" 'BEGIN {
    printf "%s (medians of %d runs)\n", title, n
    printf "  %-22s %8.1f ms   peak %6.1f MiB\n", a, ta * 1000, ra / 1024
    printf "  %-22s %8.1f ms   peak %6.1f MiB\n", b, tb * 1000, rb / 1024
    printf "  ratio %.2f (target <= %.1f), memory %+.1f MiB (target <= +%d)\n", ta / tb, tt, (ra - rb) / 1024, mt
  }'
}

data=$work/data
shot=$work/shot.png
if [[ -n ${LEXIVO_STARTUP_EVENTS:-} ]]; then
  "$build/tools/progress-seed/lexivo-progress-seed" "$data" --events "$LEXIVO_STARTUP_EVENTS" >/dev/null
  echo "a learner with $LEXIVO_STARTUP_EVENTS events ($(du -h "$data/Documents/progress.sqlite" | cut -f1))"
fi
pair lexivo-window bare-window -- \
  env LEXIVO_EXIT_AFTER_FIRST_FRAME=1 "$lexivo" --data-dir "$data" --scale 2 -- \
  "$build/bench/bare_window" 2
pair lexivo-screenshot bare-png -- \
  "$lexivo" --data-dir "$data" --scale 2 --screenshot "$shot" -- \
  "$build/bench/bare_png" "$shot" 2

if [[ -n ${LEXIVO_STARTUP_BEFORE:-} ]]; then
  before=$(realpath "$LEXIVO_STARTUP_BEFORE")
  before_data=$work/before-data
  if [[ -n ${LEXIVO_STARTUP_EVENTS:-} ]]; then
    "$before/tools/progress-seed/lexivo-progress-seed" "$before_data" --events "$LEXIVO_STARTUP_EVENTS" >/dev/null
  fi
  pair before-window bare-window-2 -- \
    env LEXIVO_EXIT_AFTER_FIRST_FRAME=1 "$before/app/lexivo" --data-dir "$before_data" --scale 2 -- \
    "$build/bench/bare_window" 2
  pair before-screenshot bare-png-2 -- \
    "$before/app/lexivo" --data-dir "$before_data" --scale 2 --screenshot "$shot" -- \
    "$build/bench/bare_png" "$shot" 2
fi

report "launch -> first frame in a window, 375 x 667 at scale 2 (Xvfb)" lexivo-window bare-window 1.3 25
report "headless screenshot, 375 x 667 at scale 2" lexivo-screenshot bare-png 1.3 10
if [[ -n ${LEXIVO_STARTUP_BEFORE:-} ]]; then
  report "before: launch -> first frame in a window" before-window bare-window-2 1.3 25
  report "before: headless screenshot" before-screenshot bare-png-2 1.3 10
fi
