#!/usr/bin/env bash
# The window shows exactly the picture the headless screenshot draws of the same screen, pixel
# for pixel, at scale 1 and 2, and shows it again after it was covered, hidden and shown, or
# moved (the window keeps no copy on the X server: a window that failed to draw itself again
# would show black there). After a search typed into it, the window (which then sends only the
# rectangles that changed) still agrees with a headless replay of the same input.
#   xvfb-run -a -s "-screen 0 1600x1600x24" first_frame_test.sh LEXIVO X11WINDOW
set -uo pipefail
test_name="first frame test"
# shellcheck source=window_common.sh
source "$(dirname "$0")/window_common.sh"

# Retries the comparison for up to five seconds: the window draws when it gets to it.
matches() {
  local what=$1 picture=${2:-$work/shot.png} result=
  for _ in $(seq 50); do
    result=$("$helper" compare "$win" "$picture") || fail "$what: could not compare: $result"
    [[ $result == "0 0" ]] && return 0
    sleep 0.1
  done
  "$helper" png "$win" "$work/window.png"
  fail "$what: the window differs from the screenshot (pixels differing, largest channel difference: $result)"
}

for scale in 1 2; do
  rm -rf "$work/headless" "$work/window"
  "$lexivo" --data-dir "$work/headless" --scale "$scale" --screenshot "$work/shot.png" >/dev/null 2>"$work/err" ||
    fail "the screenshot at scale $scale failed"
  "$lexivo" --data-dir "$work/window" --scale "$scale" >/dev/null 2>"$work/err" &
  pid=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lexivo$' | head -n 1)
  [[ -n $win ]] || fail "no window appeared at scale $scale"

  matches "first frame at scale $scale"
  "$helper" cover "$win" || fail "could not cover the window"
  matches "after being covered, scale $scale"
  xdotool windowunmap --sync "$win" && xdotool windowmap --sync "$win" || fail "could not hide and show the window"
  matches "after being hidden and shown, scale $scale"
  xdotool windowmove --sync "$win" 40 30 || fail "could not move the window"
  matches "after being moved, scale $scale"

  # Search for "house": clear the field's "Seach", type, and end editing (no caret to blink).
  printf '%s\n' "tap 290 498" "key backspace" "key backspace" "key backspace" "key backspace" \
    "key backspace" "type house" "key escape" "screenshot $work/typed.png" >"$work/typed.replay"
  "$lexivo" --data-dir "$work/replayed" --scale "$scale" --replay "$work/typed.replay" >/dev/null 2>"$work/err" ||
    fail "the replay at scale $scale failed"
  rm -rf "$work/replayed"
  timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null || true
  type_search "$scale"
  matches "after typing a search, scale $scale" "$work/typed.png"
  close_and_wait
  echo "first frame test: scale $scale: window and screenshot agree, also after cover, hide, move and a search"
done
