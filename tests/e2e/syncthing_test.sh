#!/usr/bin/env bash
# Two machines in step through a real sync engine: two Syncthing daemons on 127.0.0.1 (no
# discovery, relays, NAT traversal or usage reports), each sharing one folder with the other,
# and two Lexivo data folders syncing through them. A review in the window of the first, then
# the second's `stats --json` must equal the first's within the time limit.
# Usage: syncthing_test.sh LEXIVO_BINARY SOURCE_DIR. Exit 77 (skipped) without syncthing.
set -euo pipefail
lexivo=$1
source_dir=$2
command -v syncthing >/dev/null || { echo "skipped: syncthing is not installed (scripts/install-deps.sh installs it)"; exit 77; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A free TCP port on 127.0.0.1, chosen by the system.
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

declare -A id port
for n in 1 2; do
  syncthing generate --home="$work/st$n" --no-default-folder >/dev/null 2>&1
  id[$n]=$(syncthing serve --home="$work/st$n" --device-id)
  port[$n]=$(free_port)
  mkdir -p "$work/shared$n"
done

write_config() {  # n other
  local n=$1 other=$2
  cat >"$work/st$n/config.xml" <<XML
<configuration version="36">
  <folder id="lexivo" label="lexivo" path="$work/shared$n" type="sendreceive" rescanIntervalS="1" fsWatcherEnabled="true" fsWatcherDelayS="1">
    <device id="${id[$n]}"></device>
    <device id="${id[$other]}"></device>
  </folder>
  <device id="${id[$n]}" name="machine$n"><address>dynamic</address></device>
  <device id="${id[$other]}" name="machine$other"><address>tcp://127.0.0.1:${port[$other]}</address></device>
  <gui enabled="false"><address>127.0.0.1:0</address></gui>
  <options>
    <listenAddress>tcp://127.0.0.1:${port[$n]}</listenAddress>
    <globalAnnounceEnabled>false</globalAnnounceEnabled>
    <localAnnounceEnabled>false</localAnnounceEnabled>
    <relaysEnabled>false</relaysEnabled>
    <natEnabled>false</natEnabled>
    <urAccepted>-1</urAccepted>
    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
    <crashReportingEnabled>false</crashReportingEnabled>
    <startBrowser>false</startBrowser>
    <reconnectionIntervalS>1</reconnectionIntervalS>
  </options>
</configuration>
XML
}
write_config 1 2
write_config 2 1
for n in 1 2; do
  STNOUPGRADE=1 syncthing serve --home="$work/st$n" --no-browser --no-restart --no-upgrade \
    --logfile="$work/st$n.log" >/dev/null 2>&1 &
  pids+=($!)
done

export LEXIVO_NOW=2026-12-14T10:00:00Z
"$lexivo" --data-dir "$work/data1" sync --folder "$work/shared1" >/dev/null
"$lexivo" --data-dir "$work/data2" sync --folder "$work/shared2" >/dev/null

# A review on the first machine: the review panel, two cards turned and graded Good, closed.
cat >"$work/review.replay" <<'REPLAY'
type r
wait 0.5
key space
wait 0.4
key 3
wait 0.4
key space
wait 0.4
key 3
wait 0.4
key escape
wait 0.5
REPLAY
LEXIVO_RESOURCE_DIR="$source_dir/resources" "$lexivo" --data-dir "$work/data1" --device phone \
  --replay "$work/review.replay" --screenshot "$work/shot.png" >/dev/null
first=$("$lexivo" --data-dir "$work/data1" stats --json)
grep -q '"inReview": 2' <<<"$first" || { echo "the review on the first machine was not recorded: $first"; exit 1; }

for _ in $(seq 1 100); do
  "$lexivo" --data-dir "$work/data2" sync >/dev/null
  second=$("$lexivo" --data-dir "$work/data2" stats --json)
  if [[ "$second" == "$first" ]]; then
    echo "the second machine is in step"
    exit 0
  fi
  sleep 0.5
done
echo "the second machine's stats never matched the first's"
diff <(echo "$first") <(echo "$second") || true
tail -20 "$work/st1.log" "$work/st2.log"
exit 1
