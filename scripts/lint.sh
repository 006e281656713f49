#!/usr/bin/env bash
# The static checks CI runs: clang-format's style (.clang-format) and clang-tidy's checks
# (.clang-tidy) over the program's sources. Fails on a format difference or any clang-tidy
# finding. Usage: scripts/lint.sh [--only format|tidy] [BUILD_DIR]   (default build/test; it
# needs the compile_commands.json that every build writes). Progress goes to standard error.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
only=
if [[ ${1:-} == --only ]]; then
  only=${2:-}
  shift 2 || true
fi
build=$(realpath "${1:-$root/build/test}")
cd "$root"

check_format() {
  local files
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
  echo "lint: clang-format over ${#files[@]} files" >&2
  clang-format --dry-run --Werror "${files[@]}" && return 0
  echo "lint: the files above differ from .clang-format (clang-format -i FILE mends one)" >&2
  return 1
}

# The program, its tools, benches and tests: every translation unit of the build under the
# source tree (tests/.clang-tidy leaves out the checks that weigh only a test's speed).
check_tidy() {
  [[ -f $build/compile_commands.json ]] || { echo "lint: no $build/compile_commands.json; build first" >&2; return 1; }
  echo "lint: clang-tidy over the program's sources and tests" >&2
  local sources="^$root/(app|speech|storage|study|support|ui|vocabulary|tools|bench|tests)/.*\\.cpp\$"
  run-clang-tidy -quiet -p "$build" -j "${LEXIVO_JOBS:-2}" "$sources" >"$build/clang-tidy.log" 2>&1 && return 0
  sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -E '(error|warning): ' | sort -u >&2
  echo "lint: clang-tidy found the faults above (whole output: $build/clang-tidy.log)" >&2
  return 1
}

for tool in clang-format clang-tidy run-clang-tidy; do
  command -v "$tool" >/dev/null || { echo "lint: $tool is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
status=0
if [[ $only != tidy ]]; then check_format || status=1; fi
if [[ $only != format ]]; then check_tidy || status=1; fi
((status == 0)) && echo "lint: clean" >&2
exit "$status"
