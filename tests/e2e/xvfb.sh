# Shared by the e2e scripts that run the program under Xvfb. The functions below use the script's
# `fail` and the scratch folder `work` that make_work_folder makes.

# Makes the scratch folder `work`, with the console folder and a private runtime folder (the
# single-instance lock and the running copy's socket) of this test's own.
#
# Should the script be killed outright (a time-out's SIGKILL, also of its whole process tree), a
# watcher ends what it started: it waits on a pipe that only this shell holds open, then ends the
# processes listed in $work/pids, stops the console of the folder and removes the folder. Start long-lived children
# with `background` (or with `{guard}>&-`), so that they do not hold the pipe open themselves.
make_work_folder() {
  work=$(mktemp -d)
  export SORVANTINE_CONSOLE_DIR=$work/console
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  mkfifo "$work/guard"
  # Started from a subshell that ends at once, so that the watcher is no descendant of the script
  # by the time a time-out kills the script's whole process tree (as ctest does).
  (
    (
      set +e
      read -r _ <"$work/guard"
      [[ -s $work/pids ]] && kill $(cat "$work/pids")
      [[ -x ${bin:-}/sorvantine-console ]] && "$bin/sorvantine-console" stop
      rm -rf "$work"
    ) </dev/null >/dev/null 2>&1 &
  )
  exec {guard}>"$work/guard"
  trap 'exit 1' INT TERM HUP
}

# Runs the command in the background without the watcher's pipe; sets last_pid and lists it for
# the watcher.
background() {
  "$@" {guard}>&- &
  last_pid=$!
  echo "$last_pid" >>"$work/pids"
}

# Starts Xvfb with the screen given (WIDTHxHEIGHT) on a display it picks itself, so that parallel
# tests do not collide, or, with SORVANTINE_TEST_DISPLAY set (a number N), on the first free one
# of N to N + 9, so that runs sharing a machine keep to their own displays. Sets xvfb_pid and
# exports DISPLAY once the server answers.
start_xvfb() {
  if [[ -n ${SORVANTINE_TEST_DISPLAY:-} ]]; then
    local n
    for ((n = SORVANTINE_TEST_DISPLAY; n < SORVANTINE_TEST_DISPLAY + 10; n++)); do
      [[ -e /tmp/.X$n-lock ]] && continue
      background Xvfb ":$n" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1
      xvfb_pid=$last_pid
      # Two tests may pick the same free display at once: the display is ours only when the
      # lock file the server writes names our server, not when its socket merely exists.
      for _ in $(seq 300); do
        [[ -e /tmp/.X11-unix/X$n && $(tr -d ' \n' </tmp/.X$n-lock 2>/dev/null) == "$xvfb_pid" ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
      done
      if kill -0 "$xvfb_pid" 2>/dev/null && [[ -e /tmp/.X11-unix/X$n ]] &&
        [[ $(tr -d ' \n' </tmp/.X$n-lock 2>/dev/null) == "$xvfb_pid" ]]; then
        echo "$n" >"$work/display"
        break
      fi
      xvfb_pid=""
    done
  else
    background Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1
    xvfb_pid=$last_pid
    # A loaded machine may take seconds to start the server: wait while it lives, up to 30 s.
    for _ in $(seq 300); do
      [[ -s $work/display ]] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  [[ -s $work/display ]] || fail "Xvfb did not start"
  export DISPLAY=:$(head -n 1 "$work/display")
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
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
