#!/usr/bin/env bash
# Starts the built program under Xvfb against a simulated console, waits for its window titled
# "Sorvantine", checks its size for the screen, keeps screenshots, then closes it.
#
# The program sizes its window in Windows terms, with an 8 x 30 pixel frame around the client
# area and menu; there is no window manager here, so the X window is that rectangle less the frame.
# On a screen less than 768 pixels high the window rectangle is 722 x (screen height - 37) and the
# content scrolls; on a taller screen it keeps the size of its template and has no scroll bar.
# Both are checked by clicking where the scroll bar's page-down area is: the content must move on
# the small screen and stay put on the tall one.
#
# Arguments: <bin dir> <artifact dir> [<width>x<height>, default 1280x1024]
set -euo pipefail
bin=$1
artifacts=$2
screen=${3:-1280x1024}
screen_w=${screen%x*}
screen_h=${screen#*x}
frame_w=8
frame_h=30
mkdir -p "$artifacts"
source "$(dirname "$0")/../xvfb.sh"
make_work_folder

cleanup() {
  [[ -n ${app_pid:-} ]] && kill "$app_pid" 2>/dev/null || true
  "$bin/sorvantine-console" stop >/dev/null 2>&1 || true
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL ($screen): $*"; exit 1; }

start_xvfb "${screen}"

"$bin/sorvantine-console" serve --devices belvik --detach {guard}>&-

QT_QPA_PLATFORM=xcb background "$bin/sorvantine"
app_pid=$last_pid

wait_for_program_window "$app_pid"
sleep 1

info=$(xwininfo -id "$wid")
value() { awk -F: -v key="$1" '$1 ~ key {gsub(/ /, "", $2); print $2}' <<<"$info"; }
x=$(value "Absolute upper-left X")
y=$(value "Absolute upper-left Y")
w=$(value "Width")
h=$(value "Height")
echo "screen $screen: window ${w}x${h} at $x,$y (window rectangle $((w + frame_w)) x $((h + frame_h)))"

shot=$artifacts/startup-$screen.png
import -window root "$shot"
echo "screenshot: $shot"

if ((screen_h < 768)); then
  ((w + frame_w == 722)) || fail "window rectangle is $((w + frame_w)) wide, not 722"
  ((h + frame_h == screen_h - 37)) || fail "window rectangle is $((h + frame_h)) high, not $((screen_h - 37))"
else
  # The template's width at 96 dpi: 477 dialog units of a 6-pixel-wide font, 716 pixels.
  ((w == 716)) || fail "window is $w wide, not the template's 716"
fi
((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h)) || fail "the window does not fit on the screen"

# Click three times into the page-down area of the scroll bar, low on the right edge, and compare
# the content left of it before and after.
content="$((w - 40))x$((h - 60))+0+30"
import -window "$wid" -crop "$content" +repage "$work/before.png"
xdotool mousemove --window "$wid" $((w - 6)) $((h - 40))
for _ in 1 2 3; do xdotool click 1; sleep 0.2; done
sleep 0.5
import -window "$wid" -crop "$content" +repage "$work/after.png"
import -window root "$artifacts/startup-$screen-after-page-down.png"
changed=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)
echo "pixels changed by the page-down clicks: $changed"
if ((screen_h < 768)); then
  ((changed > 0)) || fail "the content did not scroll: no vertical scroll bar"
else
  ((changed == 0)) || fail "the content moved: the window scrolls on a tall screen"
fi
kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the test"
echo "OK ($screen)"
