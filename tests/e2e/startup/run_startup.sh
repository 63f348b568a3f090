#!/usr/bin/env bash
# Starts the built program under Xvfb against a simulated console, waits for its window titled
# "Sorvantine", keeps a screenshot, then closes it.
# Arguments: <bin dir> <artifact dir>
set -euo pipefail
bin=$1
artifacts=$2
mkdir -p "$artifacts"
work=$(mktemp -d)
export SORVANTINE_CONSOLE_DIR=$work/console
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

cleanup() {
  [[ -n ${app_pid:-} ]] && kill "$app_pid" 2>/dev/null || true
  "$bin/sorvantine-console" stop >/dev/null 2>&1 || true
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=:$n; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$bin/sorvantine-console" serve --devices belvik --detach

QT_QPA_PLATFORM=xcb "$bin/sorvantine" &
app_pid=$!

found=""
for _ in $(seq 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Sorvantine"'; then found=yes; break; fi
  if ! kill -0 "$app_pid" 2>/dev/null; then echo "the program ended before showing its window"; exit 1; fi
  sleep 0.1
done
if [[ -z $found ]]; then echo "no window titled Sorvantine appeared"; exit 1; fi
sleep 1
import -window root "$artifacts/startup.png"
echo "screenshot: $artifacts/startup.png"
