#!/usr/bin/env bash
# Opens the real lexivo window on the X server that xvfb-run started, clicks and types into it
# with xdotool, checks what the window shows and closes it the way a window manager does.
#   xvfb-run -a window_test.sh LEXIVO X11WINDOW
# LEXIVO_WINDOW_SHOT=FILE.png keeps a picture of the window after the typing.
set -uo pipefail
test_name="window test"
# shellcheck source=window_common.sh
source "$(dirname "$0")/window_common.sh"

LEXIVO_DATA_DIR=$work/data "$lexivo" --scale 1 >"$work/out" 2>"$work/err" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lexivo$' | head -n 1)
[[ -n $win ]] || fail "no window appeared"
geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
[[ $geometry == 375x667 ]] || fail "the window is $geometry, not 375x667"

# Retries a check for up to five seconds: the window draws when it gets to it.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what"
}
yellow() {
  local r g b
  read -r r g b < <("$helper" pixel "$win" "$1" "$2")
  ((r > 240 && g > 200 && b < 190))
}
not_yellow() { ! yellow "$@"; }
ink() { (($("$helper" ink "$win" "$@") > 20)); }
no_ink() { ! ink "$@"; }

# The "Test" menu square (197, 203, 120, 120) is yellow.
wait_for "the menu was not drawn" yellow 307 213

# Open the typing quiz with a click that comes with the focus, and close it with its Done
# button. The program is stopped while the window, hidden and shown again, gets the focus and
# the click, so that it reads both at once: the click still counts.
xdotool windowunmap --sync "$win" && xdotool windowmap --sync "$win" || fail "could not hide and show the window"
kill -STOP "$pid"
timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null
focused=$?
xdotool mousemove --window "$win" 257 263 click 1
kill -CONT "$pid"
((focused == 0)) || fail "could not give the window the focus"
wait_for "a click on Test that came with the focus did not open its panel" not_yellow 307 213
xdotool mousemove --window "$win" 187 632 click 1
wait_for "the panel's Done button did not close it" yellow 307 213

# Type into the search field: clear "Seach", then look up "house".
wait_for "the result labels are not empty at first" no_ink 50 530 265 46
timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
settled_picture "$work/before.png" || fail "the window did not settle after the panel closed"
xdotool mousemove --window "$win" 290 498 click 1
changed_from "$work/before.png" || fail "a click on the search field did not start editing"
xdotool key --delay 30 BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 30 house
wait_for "typing 'house' showed no result" ink 50 530 265 46
[[ -n ${LEXIVO_WINDOW_SHOT:-} ]] && "$helper" png "$win" "$LEXIVO_WINDOW_SHOT"

# Close the window as a window manager would; lexivo must end by itself, successfully.
close_and_wait
echo "window test: opened, clicked, typed and closed: ok"
