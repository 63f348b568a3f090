# Shared by the e2e scripts that run the program under Xvfb. The functions below use the script's
# `fail` and the scratch folder `work` that make_work_folder makes.

# Makes the scratch folder `work`, with the console folder and a private runtime folder (the
# single-instance lock and the running copy's socket) of this test's own.
make_work_folder() {
  work=$(mktemp -d)
  export SORVANTINE_CONSOLE_DIR=$work/console
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

# Starts Xvfb with the screen given (WIDTHxHEIGHT) on a display it picks itself, so that parallel
# tests do not collide; sets xvfb_pid and exports DISPLAY once the server answers.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || fail "Xvfb did not start"
  export DISPLAY=:$(head -n 1 "$work/display")
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# Waits up to 10 s for the visible window titled "Sorvantine" of the program with the process id
# given; sets wid.
wait_for_program_window() {
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^Sorvantine$' 2>/dev/null | head -n 1 || true)
    [[ -n $wid ]] && break
    kill -0 "$1" 2>/dev/null || fail "the program ended before showing its window"
    sleep 0.1
  done
  [[ -n $wid ]] || fail "no window titled Sorvantine appeared"
}
