#!/usr/bin/env bash
# A window asked for at a scale too large for the display opens at the scale that fits it:
# on the 1280 x 1024 screen of xvfb-run, --scale 2 (750 x 1334) opens 575 x 1024 at most.
#   xvfb-run -a -s "-screen 0 1280x1024x24" window_fit_test.sh LEXIVO X11WINDOW
set -uo pipefail
test_name="window fit test"
# shellcheck source=window_common.sh
source "$(dirname "$0")/window_common.sh"

LEXIVO_DATA_DIR=$work/data "$lexivo" --scale 2 >"$work/out" 2>"$work/err" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Lexivo$' | head -n 1)
[[ -n $win ]] || fail "no window appeared"
geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
width=${geometry%x*}
height=${geometry#*x}
((height <= 1024 && width <= 1280)) || fail "the window is $geometry, larger than the 1280x1024 display"
# The screen keeps its shape: 375 x 667 points at one scale.
((height > 900 && width * 667 / 375 - height < 3 && height - width * 667 / 375 < 3)) ||
  fail "the window is $geometry, not the screen's shape at the largest scale that fits"
# The "Test" menu square (197, 203, 120, 120 points) is drawn where the scale puts it.
for _ in $(seq 50); do
  read -r r g b < <("$helper" pixel "$win" $((307 * height / 667)) $((213 * height / 667)))
  ((r > 240 && g > 200 && b < 190)) && exit 0
  sleep 0.1
done
fail "the menu was not drawn at the window's scale"
