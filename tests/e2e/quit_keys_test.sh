#!/usr/bin/env bash
# Ctrl+Q and Ctrl+W end a running window as its close button does: status 0, the best time
# already in the store kept, the preferences written.
#   xvfb-run -a quit_keys_test.sh LEXIVO X11WINDOW
set -uo pipefail
test_name="quit keys test"
# shellcheck source=window_common.sh
source "$(dirname "$0")/window_common.sh"
docs=$(cd "$(dirname "$0")/../../docs" && pwd)
data=$work/data

best_time() {
  sqlite3 -readonly "$data/Documents/SingleViewCoreData.sqlite" 'SELECT minTime FROM EntityData' 2>&1
}

# A won game leaves a best time in the store (the README's game, without its picture).
grep -v '^screenshot' "$docs/match-result.replay" >"$work/game.replay"
"$lexivo" --data-dir "$data" --replay "$work/game.replay" >"$work/out" 2>"$work/err" ||
  fail "the replayed game failed"
before=$(best_time)
[[ $before =~ ^[0-9.]+$ ]] || fail "no best time after the replayed game: $before"

for keys in ctrl+q ctrl+w; do
  rm -f "$data/preferences.json"
  "$lexivo" --data-dir "$data" --scale 1 >"$work/out" 2>"$work/err" &
  pid=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lexivo$' | head -n 1)
  [[ -n $win ]] || fail "no window appeared"
  timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key --window "$win" "$keys"
  expect_clean_end "on $keys"
  [[ -s $data/preferences.json ]] || fail "the preferences were not written before $keys ended the program"
  after=$(best_time)
  [[ $after == "$before" ]] || fail "the best time was $before before $keys and is $after after it"
done
echo "quit keys test: Ctrl+Q and Ctrl+W ended the program, best time $before kept: ok"
