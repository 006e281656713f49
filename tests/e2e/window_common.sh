# Shared by the window tests (sourced): the program and the X helper from the arguments, a
# scratch folder, the program's process killed and the folder removed at exit, and fail(),
# which prints the reason and what lexivo wrote to standard error. Set test_name first.
lexivo=$1
helper=$2
work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$test_name: $*" >&2
  [[ -s $work/err ]] && sed 's/^/lexivo: /' "$work/err" >&2
  exit 1
}
