#!/usr/bin/env bash
# Measures the CPU an open, idle lexivo window uses: starts the window on a private X server
# (Xvfb), lets it settle, then reads the process's CPU ticks (/proc/PID/stat, user + system)
# over a quiet stretch. Also measures the same while the search field is being edited (its
# caret blinks twice a second, so the window redraws).
#
#   bench/idle_cpu.sh [LEXIVO] [SECONDS]      (default: build/release/app/lexivo, 5 s)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lexivo=${1:-$root/build/release/app/lexivo}
seconds=${2:-5}
if [[ -z ${LEXIVO_IDLE_INNER:-} ]]; then
  exec env LEXIVO_IDLE_INNER=1 xvfb-run -a -s "-screen 0 1600x1600x24" "$0" "$lexivo" "$seconds"
fi

data=$(mktemp -d)
"$lexivo" --data-dir "$data" --scale 2 >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$data"' EXIT
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lexivo$' | head -n 1)
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
measure() {
  local t0 t1
  t0=$(ticks)
  sleep "$seconds"
  t1=$(ticks)
  awk -v what="$1" -v ticks=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN { printf "%s: %d ticks of %d per second over %s s (%.2f %% of one core)\n", what, ticks, hz, s, 100 * ticks / hz / s }'
}
sleep 2
measure "idle window"
xdotool mousemove --window "$win" 580 996 click 1  # the search field, at scale 2
sleep 1
measure "editing (caret blinking)"
