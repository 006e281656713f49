#!/usr/bin/env bash
# Makes the pictures of docs/ from their text sources with Graphviz: docs/layers.svg from
# docs/layers.dot. With --check it changes nothing and fails when a picture is not what its
# source makes now (the test suite runs it so). Usage: scripts/docs.sh [--check]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v dot >/dev/null || { echo "docs: Graphviz's dot is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
status=0
for source in "$root"/docs/*.dot; do
  picture=${source%.dot}.svg
  if [[ ${1:-} == --check ]]; then
    if ! dot -Tsvg "$source" | cmp -s - "$picture"; then
      echo "docs: ${picture#"$root"/} is not what ${source#"$root"/} makes; run scripts/docs.sh" >&2
      status=1
    fi
  else
    dot -Tsvg "$source" -o "$picture"
    echo "docs: made ${picture#"$root"/}" >&2
  fi
done
exit "$status"
