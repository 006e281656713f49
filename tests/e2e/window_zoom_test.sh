#!/usr/bin/env bash
# A resized window draws the screen anew at the scale that fits it, not stretched: resized from
# scale 1 to twice its size it shows exactly the picture the headless screenshot draws at scale
# 2, also after a search typed into it (the window then sends only what changed); a window of
# another shape shows that picture centred with white margins, a click in a margin opens
# nothing, and a click on a menu square of the resized window opens its mode.
#   xvfb-run -a -s "-screen 0 1600x1600x24" window_zoom_test.sh LEXIVO X11WINDOW
set -uo pipefail
test_name="window zoom test"
# shellcheck source=window_common.sh
source "$(dirname "$0")/window_common.sh"

# Retries the comparison for up to five seconds: the window draws when it gets to it.
# matches WHAT PICTURE: the window shows PICTURE pixel for pixel.
# matches WHAT PICTURE X Y: the window shows PICTURE at (X, Y) with white around it. A scaled
# image's filter samples by the device pixel, so a picture moved by an odd number of pixels may
# differ by one step of a colour channel here and there: within anti-aliasing.
matches() {
  local what=$1 picture=$2 result='' tolerance=0
  shift 2
  (($# == 2)) && tolerance=2
  for _ in $(seq 50); do
    result=$("$helper" compare "$win" "$picture" "$@") || result="not comparable"
    [[ $result =~ ^[0-9]+\ ([0-9]+)$ ]] && ((BASH_REMATCH[1] <= tolerance)) && return 0
    sleep 0.1
  done
  "$helper" png "$win" "$work/window.png"
  fail "$what: the window differs from the screenshot (pixels differing, largest channel difference: $result)"
}
# The window goes to the display's top left first: its pixels can be read only where it is on
# the display.
resize() {
  xdotool windowmove --sync "$win" 0 0 windowsize --sync "$win" "$1" "$2" || fail "could not resize the window to $1x$2"
}
yellow() {
  local r g b
  read -r r g b < <("$helper" pixel "$win" "$1" "$2")
  ((r > 240 && g > 200 && b < 190))
}

"$lexivo" --data-dir "$work/headless" --scale 2 --screenshot "$work/shot.png" >/dev/null 2>"$work/err" ||
  fail "the screenshot at scale 2 failed"
printf '%s\n' "tap 290 498" "key backspace" "key backspace" "key backspace" "key backspace" \
  "key backspace" "type house" "key escape" "screenshot $work/typed.png" >"$work/typed.replay"
"$lexivo" --data-dir "$work/replayed" --scale 2 --replay "$work/typed.replay" >/dev/null 2>"$work/err" ||
  fail "the replay at scale 2 failed"

"$lexivo" --data-dir "$work/window" --scale 1 >/dev/null 2>"$work/err" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lexivo$' | head -n 1)
[[ -n $win ]] || fail "no window appeared"
wait_yellow() {
  for _ in $(seq 50); do
    yellow "$@" && return 0
    sleep 0.1
  done
  return 1
}
wait_yellow 307 213 || fail "the menu was not drawn at scale 1"

# Twice the size: the screenshot at scale 2, pixel for pixel.
resize 750 1334
matches "resized to 750x1334" "$work/shot.png"

# Another shape, wider: the same picture centred, 125 pixels of white on each side. A click in
# the margin beside the "Test" square opens nothing.
resize 1000 1334
matches "resized to 1000x1334" "$work/shot.png" 125 0
timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool mousemove --window "$win" 60 526 click 1 mousemove --window "$win" 940 526 click 1
sleep 0.5
matches "after clicks in the margins" "$work/shot.png" 125 0

# A click on the "Test" square (197, 203, 120, 120 points) opens the quiz, whose Done button
# (187, 632) closes it again.
xdotool mousemove --window "$win" $((125 + 257 * 2)) $((263 * 2)) click 1
for _ in $(seq 50); do
  yellow $((125 + 307 * 2)) $((213 * 2)) || break
  sleep 0.1
done
yellow $((125 + 307 * 2)) $((213 * 2)) && fail "a click on the Test square of the resized window did not open the quiz"
xdotool mousemove --window "$win" $((125 + 187 * 2)) $((632 * 2)) click 1
matches "after the quiz closed" "$work/shot.png" 125 0

# Taller: margins above and below.
resize 750 1500
matches "resized to 750x1500" "$work/shot.png" 0 83

# Back to twice the size, and a search typed into it agrees with the headless replay: the
# frames after a resize are sent as changes to the one on screen.
resize 750 1334
matches "resized back to 750x1334" "$work/shot.png"
type_search 2
matches "after typing a search" "$work/typed.png"
close_and_wait
echo "window zoom test: resized twice the size, wider, taller and back: the screenshot's picture, clicks and a search"
