# Shared by the window tests (sourced): the program and the X helper from the arguments, a
# scratch folder, the program's process killed and the folder removed at exit, and fail(),
# which prints the reason and what lexivo wrote to standard error, settled_picture(),
# changed_from(), type_search(), expect_clean_end() and close_and_wait(). Set test_name first.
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

# Writes the window's picture to $1 once it has stopped moving (two pictures 0.2 s apart agree).
settled_picture() {
  for _ in $(seq 25); do
    "$helper" png "$win" "$1" || return 1
    sleep 0.2
    [[ $("$helper" compare "$win" "$1") == "0 0" ]] && return 0
  done
  return 1
}

# Waits for up to five seconds until the window $win shows something other than the picture
# $1. After a click on a text field this is the caret: SDL hands over typed text only once
# the program has started editing, so typing before then would lose letters.
changed_from() {
  local result=
  for _ in $(seq 50); do
    result=$("$helper" compare "$win" "$1") || return 1
    [[ $result != "0 0" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Clicks the search field of window $win drawn at scale $1, clears its "Seach" and types
# "house", then ends editing (no caret left to blink); fails when the click starts no editing.
type_search() {
  local scale=$1
  xdotool mousemove --window "$win" $((290 * scale)) $((498 * scale)) click 1
  changed_from "$work/shot.png" || fail "a click on the search field did not start editing at scale $scale"
  xdotool key --delay 30 BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 30 house
  xdotool key Escape
}

# Waits up to five seconds for lexivo ($pid) to end; fails unless it ended, with status 0. $1
# says after what ("after its window was closed").
expect_clean_end() {
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "lexivo did not end $1"
  local status=0
  wait "$pid" || status=$?
  pid=
  ((status == 0)) || fail "lexivo ended with status $status $1"
}

# Closes window $win as its close button does; lexivo must then end by itself, successfully.
close_and_wait() {
  "$helper" close "$win" || fail "could not ask the window to close"
  expect_clean_end "after its window was closed"
}
