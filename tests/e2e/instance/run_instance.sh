#!/usr/bin/env bash
# One copy at a time: with a private runtime folder, starts the program (offscreen) and waits until
# its main window has been painted, then starts a second copy. The second copy must end at once
# with exit code 0 and show nothing, the first must bring its window forward at its request (its
# probe prints "forward") and still run and hold the lock afterwards.
# Arguments: <bin dir>
set -euo pipefail
bin=$1
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
# Each copy prints "shown ..." once its main window has been painted.
export SORVANTINE_SHOWN_PROBE=report
lock=$XDG_RUNTIME_DIR/Sorvantine.lock

cleanup() {
  [[ -n ${first_pid:-} ]] && kill "$first_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

"$bin/sorvantine" >"$work/first.out" 2>"$work/first.err" &
first_pid=$!
for _ in $(seq 100); do
  grep -q '^shown ' "$work/first.out" && break
  kill -0 "$first_pid" 2>/dev/null || fail "the first copy ended before showing its window: $(cat "$work/first.err")"
  sleep 0.1
done
grep -q '^shown ' "$work/first.out" || fail "the first copy showed no window within 10 s"
flock -n "$lock" true && fail "the first copy does not hold $lock"

start=$(date +%s%N)
set +e
timeout 10 "$bin/sorvantine" >"$work/second.out" 2>"$work/second.err"
second_rc=$?
set -e
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
((second_rc == 124)) && fail "the second copy was still running after 10 s"
((second_rc == 0)) || fail "the second copy ended with $second_rc"
# It ends before the graphics system starts; a second long is far more than it needs.
((elapsed_ms < 1000)) || fail "the second copy took $elapsed_ms ms to end"
[[ -s $work/second.out ]] && fail "the second copy showed a window: $(cat "$work/second.out")"

for _ in $(seq 20); do
  grep -q '^forward ' "$work/first.out" && break
  sleep 0.1
done
grep -q '^forward ' "$work/first.out" || fail "the first copy was not asked to come forward"
sleep 0.5
kill -0 "$first_pid" 2>/dev/null || fail "the first copy ended when the second started"
flock -n "$lock" true && fail "the first copy lost $lock"

kill "$first_pid"
wait "$first_pid" 2>/dev/null || true
first_pid=
flock -n "$lock" true || fail "the lock is still held after the first copy ended"
echo "second copy ended with 0 after $elapsed_ms ms and showed nothing; the first came forward and kept running"
