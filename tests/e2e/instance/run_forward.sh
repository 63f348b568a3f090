#!/usr/bin/env bash
# A second copy brings the running copy's window to the front: under Xvfb (no window manager)
# starts the program, covers its window with another one (xmessage), starts a second copy and
# checks that the second copy ends at once and that the program's window is then stacked above
# the cover. Keeps a screenshot of each step.
# Arguments: <bin dir> <artifact dir>
set -euo pipefail
bin=$1
artifacts=$2
mkdir -p "$artifacts"
source "$(dirname "$0")/../xvfb.sh"
make_work_folder

cleanup() {
  [[ -n ${app_pid:-} ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n ${cover_pid:-} ]] && kill "$cover_pid" 2>/dev/null || true
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

start_xvfb 1280x1024

QT_QPA_PLATFORM=xcb background "$bin/sorvantine"
app_pid=$last_pid
wait_for_program_window "$app_pid"
program=$(printf '0x%x' "$wid")

background xmessage -geometry 1000x800+0+0 "a window over the program"
cover_pid=$last_pid
cover=""
for _ in $(seq 50); do
  cover=$(xwininfo -root -children | awk '/"xmessage"/ {print $1; exit}')
  [[ -n $cover ]] && break
  sleep 0.1
done
[[ -n $cover ]] || fail "the cover window did not appear"
sleep 0.5

# xwininfo lists the top-level windows from the top of the stack down.
above() { xwininfo -root -children | awk -v a="$1" -v b="$2" '$1 == a {print "yes"; exit} $1 == b {print "no"; exit}'; }
[[ $(above "$cover" "$program") == yes ]] || fail "the cover is not above the program's window"
import -window root "$artifacts/second-copy-before.png"

start=$(date +%s%N)
set +e
timeout 10 "$bin/sorvantine" >"$work/second.out" 2>&1
second_rc=$?
set -e
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
((second_rc == 0)) || fail "the second copy ended with $second_rc: $(cat "$work/second.out")"
((elapsed_ms < 1000)) || fail "the second copy took $elapsed_ms ms to end"

for _ in $(seq 30); do
  [[ $(above "$program" "$cover") == yes ]] && break
  sleep 0.1
done
import -window root "$artifacts/second-copy-after.png"
[[ $(above "$program" "$cover") == yes ]] || fail "the program's window did not come to the front"
kill -0 "$app_pid" 2>/dev/null || fail "the first copy ended"
echo "the second copy ended after $elapsed_ms ms and the program's window came above the cover"
