#!/usr/bin/env bash
# Races on the progress store with the real program, counting the study events lost. Each race
# runs two copies of lexivo at the same moment on one data folder, each drawing CARDS flash
# cards in a headless replay (CARDS + 1 events: the first card counts), and then reads the
# store with the sqlite3 tool:
#
#   new      the folder is new: both copies lay the store out at once;
#   locked   the store exists and another program holds its write lock for LOCK_SECONDS while
#            both copies record (and go on holding it after their replays end);
#   sigterm  one copy alone, sent SIGTERM a random moment (under a second) after its first
#            event is on disk; the events it made before the signal (up to the line it says it
#            stopped at) must all be in the store.
#
# A race loses events when the store holds fewer than the copies made, or a store was set
# aside ("progress.sqlite.unreadable-*"). Printed per kind: races, events lost, races with a
# loss, stores set aside, and the median wall time of a race.
#
#   bench/progress_race.sh [BUILD_DIR] [RACES]   (default: build/test, 300 races of each kind)
#   CARDS=40 LOCK_SECONDS=2 KINDS="new locked sigterm" SIGTERM_RACES=300 bench/progress_race.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/test}")
races=${2:-300}
cards=${CARDS:-40}
lock_seconds=${LOCK_SECONDS:-2}
kinds=${KINDS:-new locked sigterm}
lexivo=$build/app/lexivo
[[ -x $lexivo ]] || { echo "progress_race: $lexivo is not built" >&2; exit 1; }
for tool in sqlite3 python3; do
  command -v "$tool" >/dev/null || { echo "progress_race: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/cards.txt
{ echo "tap 117 263"; for ((i = 0; i < cards; ++i)); do echo "key n"; done; } >"$script"
long=$work/long.txt  # a screenshot after each card keeps the replay going long enough to stop
{ echo "tap 117 263"; for ((i = 0; i < 3000; ++i)); do echo "key n"; echo "screenshot $work/shot.png"; done; } >"$long"

run_copy() {  # DATA_DIR SCRIPT OUT_PREFIX
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LEXIVO_DATA_DIR \
    "$lexivo" --data-dir "$1" --replay "$2" >"$3.out" 2>"$3.err"
}

events_in() { sqlite3 -readonly "$1/Documents/progress.sqlite" "SELECT count(*) FROM events" 2>/dev/null || echo 0; }
set_aside_in() { find "$1/Documents" -name 'progress.sqlite.unreadable-*' 2>/dev/null | wc -l; }

hold_lock() {  # STORE SECONDS: holds the write lock, then lets go
  python3 - "$1" "$2" <<'PY'
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=30)
db.execute("BEGIN IMMEDIATE")
print("held", flush=True)
time.sleep(float(sys.argv[2]))
db.execute("ROLLBACK")
PY
}

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR) print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2); else print 0 }'; }

race() {  # KIND N -> "lost aside seconds"
  local kind=$1 n=$2 data=$work/data-$2 start expected got aside
  rm -rf "$data"
  case $kind in
    new)
      start=$(date +%s.%N)
      run_copy "$data" "$script" "$work/a" & local a=$!
      run_copy "$data" "$script" "$work/b" & local b=$!
      wait "$a" "$b" || true
      expected=$((2 * (cards + 1)))
      ;;
    locked)
      run_copy "$data" "$work/one.txt" "$work/seed" || true  # a laid-out store with one event
      hold_lock "$data/Documents/progress.sqlite" "$lock_seconds" >"$work/held" & local h=$!
      until [[ -s $work/held ]]; do sleep 0.01; done
      start=$(date +%s.%N)
      run_copy "$data" "$script" "$work/a" & local a=$!
      run_copy "$data" "$script" "$work/b" & local b=$!
      wait "$a" "$b" "$h" || true
      rm -f "$work/held"
      expected=$((1 + 2 * (cards + 1)))
      ;;
    sigterm)
      start=$(date +%s.%N)
      env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LEXIVO_DATA_DIR \
        "$lexivo" --data-dir "$data" --replay "$long" >"$work/a.out" 2>"$work/a.err" &
      local a=$!  # lexivo's own pid, which the signal goes to
      until (($(events_in "$data") > 0)); do sleep 0.02; done  # the replay is under way
      sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
      kill -TERM "$a" 2>/dev/null || true
      wait "$a" || true
      local line
      line=$(sed -n 's/.*stopped before replay line \([0-9]*\);.*/\1/p' "$work/a.err")
      if [[ -z $line ]]; then
        echo "progress_race: race $n: SIGTERM did not stop the replay: $(cat "$work/a.err")" >&2
        expected=$(events_in "$data")
      else
        expected=$((1 + (line - 1) / 2))
      fi
      ;;
  esac
  local end; end=$(date +%s.%N)
  got=$(events_in "$data")
  aside=$(set_aside_in "$data")
  echo "$((expected > got ? expected - got : 0)) $aside $(echo "$end - $start" | bc -l)"
}
echo "tap 117 263" >"$work/one.txt"

printf '%-8s %6s %12s %14s %10s %14s\n' kind races events_lost races_w_loss set_aside median_race_s
for kind in $kinds; do
  lost=0 lossy=0 asides=0 count=$races
  [[ $kind == sigterm ]] && count=${SIGTERM_RACES:-$races}
  : >"$work/times"
  for ((n = 1; n <= count; ++n)); do
    read -r l s t < <(race "$kind" "$n")
    lost=$((lost + l)); asides=$((asides + s))
    ((l > 0 || s > 0)) && lossy=$((lossy + 1))
    echo "$t" >>"$work/times"
    rm -rf "$work/data-$n"
  done
  printf '%-8s %6d %12d %14d %10d %14.2f\n' "$kind" "$count" "$lost" "$lossy" "$asides" "$(median <"$work/times")"
done
