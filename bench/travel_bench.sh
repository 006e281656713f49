#!/usr/bin/env bash
# What moving a long history costs, each beside a plain baseline measured in the same run (the
# two commands of a pair taken in turn, medians of wall time and of peak resident memory from
# /usr/bin/time):
#
#   export --json   lexivo export --json of a store of EVENTS events (lexivo-progress-seed, its
#                   padded events given ids and a device as a learner's have), against
#                   `sqlite3 -json` of the same events in the same order;
#   export --tsv    lexivo export --tsv of that store, against `sqlite3 -tabs` of its words;
#   import --json   lexivo import --json of that export into a new folder, against sqlite3
#                   inserting the same events from the same file into a plain table (json_each);
#   import list     lexivo import of a word list of WORDS lines (own words) into a new folder,
#                   against sqlite3 `.import` of the same lines into a plain table, one transaction.
#
#   bench/travel_bench.sh [BUILD_DIR] [RUNS] [EVENTS] [WORDS]
#       (default: build/bench, 5 runs, 1,000,000 events, 1,000,000 words)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
runs=${2:-5}
events=${3:-1000000}
words=${4:-1000000}
for tool in sqlite3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "travel_bench: $tool is missing" >&2; exit 1; }
done
if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXIVO_BUILD_BENCHMARKS=ON >&2
fi
cmake --build "$build" -j "${LEXIVO_JOBS:-2}" --target lexivo --target lexivo-progress-seed >&2
lexivo=$build/app/lexivo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "travel_bench: a store of $events events, a list of $words words" >&2
"$build/tools/progress-seed/lexivo-progress-seed" "$work/store" --days 30 --new-per-day 12 --events "$events" >&2
store=$work/store/Documents/progress.sqlite
sqlite3 "$store" "UPDATE events SET uid = lower(hex(randomblob(16))), device = (SELECT id FROM device)
                  WHERE uid IS NULL OR uid = ''"
"$lexivo" --data-dir "$work/store" export --json "$work/history.json" >/dev/null
for ((i = 0; i < words; ++i)); do printf 'own%d\tpropio%d\n' "$i" "$i"; done >"$work/list.tsv"

# measure NAME COMMAND...: one run, "seconds kilobytes" appended to $work/NAME
measure() {
  local name=$1
  shift
  if ! /usr/bin/time -f "%e %M" -o "$work/t" "$@" >/dev/null 2>"$work/err"; then
    echo "travel_bench: $name failed: $(tail -2 "$work/err")" >&2
    exit 1
  fi
  cat "$work/t" >>"$work/$name"
}
median() { sort -n -k"$2" "$work/$1" | awk -v k="$2" '{ v[NR] = $k } END { print v[int((NR + 1) / 2)] }'; }

for ((run = 0; run < runs; ++run)); do
  measure export_json "$lexivo" --data-dir "$work/store" export --json "$work/out.json"
  measure sqlite_json sh -c "sqlite3 -json '$store' \
    'SELECT uid, device, english, time, source, grade, undone FROM events ORDER BY time, uid' >'$work/base.json'"
  measure export_tsv "$lexivo" --data-dir "$work/store" export --tsv "$work/out.tsv"
  measure sqlite_tsv sh -c "sqlite3 -tabs '$store' 'SELECT * FROM words ORDER BY english' >'$work/base.tsv'"
  rm -rf "$work/in" "$work/base.db"
  measure import_json "$lexivo" --data-dir "$work/in" import --json "$work/history.json"
  measure sqlite_import_json sqlite3 "$work/base.db" \
    "CREATE TABLE e (uid TEXT, device TEXT, english TEXT, time INTEGER, source TEXT, grade INTEGER, undone INTEGER);
     INSERT INTO e SELECT value->>'id', value->>'device', value->>'english', value->>'time', value->>'source',
       value->>'grade', value->>'undone' FROM json_each(readfile('$work/history.json'), '\$.events');"
  rm -rf "$work/list" "$work/base.db"
  measure import_list "$lexivo" --data-dir "$work/list" import "$work/list.tsv"
  measure sqlite_import_list sqlite3 "$work/base.db" "CREATE TABLE w (english TEXT PRIMARY KEY, spanish TEXT)" \
    ".mode tabs" ".import '$work/list.tsv' w"
done

printf '%-14s %10s %10s %12s %10s %8s\n' "" "lexivo s" "MiB" "baseline s" "MiB" "ratio"
for pair in "export_json sqlite_json" "export_tsv sqlite_tsv" "import_json sqlite_import_json" \
  "import_list sqlite_import_list"; do
  read -r ours base <<<"$pair"
  awk -v n="$ours" -v a="$(median "$ours" 1)" -v am="$(median "$ours" 2)" -v b="$(median "$base" 1)" \
    -v bm="$(median "$base" 2)" 'BEGIN { printf "%-14s %10.2f %10.1f %12.2f %10.1f %8.2f\n",
      n, a, am / 1024, b, bm / 1024, (b > 0 ? a / b : 0) }'
done
