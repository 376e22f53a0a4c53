# Sourced by the scripts that drive the real program under X: a scratch folder $work, background
# processes (their pids in $pids) ended on exit, waiting for a condition, and an X session of the
# script's own: Xvfb on a free display with openbox as the window manager.
# A script may define fail MESSAGE before calling start_x_session; otherwise failures print the
# message and exit 1.

xsession_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Sanitizer builds: narrow suppressions for system libraries that the real display brings in.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$xsession_dir/asan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$xsession_dir/lsan.supp"

work=$(mktemp -d)
pids=()

# Ends the programs the test started, and waits for them.
end_programs() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  pids=()
}

# The ends of the programs' logs on standard error, for a failure's report: the last 40 lines of
# each standard error, and with "stdout" the last 20 of each standard output too.
show_logs() {
  local log
  for log in "$work"/*.stderr; do
    if [ -s "$log" ]; then
      echo "--- $(basename "$log"):" >&2
      tail -n 40 "$log" >&2
    fi
  done
  [ "${1:-}" = stdout ] || return 0
  for log in "$work"/*.stdout; do
    if [ -s "$log" ]; then
      echo "--- $(basename "$log"):" >&2
      tail -n 20 "$log" >&2
    fi
  done
}

# Starts a D-Bus session bus of the test's own and exports its address.
start_session_bus() {
  dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.stdout" \
    2>"$work/dbus.stderr" &
  pids+=($!)
  await 300 test -s "$work/bus" || fail "dbus-daemon did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
}

xsession_cleanup() {
  end_programs
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap xsession_cleanup EXIT

# Waits up to $1 tenths of a second for the command to succeed.
await() {
  local tenths=$1 i
  shift
  for ((i = 0; i < tenths; i++)); do
    if "$@"; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# caught_up WINDOW: waits, up to 15 seconds, until the program of the X window has handled all the
# input sent to it so far (handlers run, boxes they show created), by two pings that it answers
# in turn. Input that the X server still holds back is not covered: a mouse press goes to openbox
# first, and the pointer's input waits until openbox passes the press on, while pings come through.
# A script that uses it sets ping to the path of the quillon_ping helper.
caught_up() {
  "${ping:?the script sets ping to the quillon_ping helper}" "$1" 15
}

xsession_failed() {
  local message="$1: $(cat "$2" 2>/dev/null)"
  if declare -F fail >/dev/null; then
    fail "$message"
  fi
  echo "$message" >&2
  exit 1
}

# Exports DISPLAY and XDG_RUNTIME_DIR. The waits are generous: on a loaded machine, with many
# sessions starting at once, openbox can take several seconds.
start_x_session() {
  # Xvfb picks a free display number itself and writes it to the descriptor when it is ready.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  await 300 test -s "$work/display" || xsession_failed "Xvfb did not start" "$work/xvfb.log"
  export DISPLAY=":$(head -n1 "$work/display")"
  # openbox now and then finds the display refused at its first connection (seen on a shared
  # machine with many sessions starting at once, as when the server resets for a client that just
  # left): it gives up at once, and is started again.
  local try wm
  for ((try = 1; try <= 3; try++)); do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    pids+=("$wm")
    await 300 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
      ! kill -0 $wm 2>/dev/null" || break
    kill -0 "$wm" 2>/dev/null && break
    cat "$work/openbox.log" >>"$work/openbox-gave-up.log"
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    cat "$work/openbox-gave-up.log" "$work/openbox.log" "$work/xvfb.log" >"$work/x.log" 2>/dev/null
    xsession_failed "openbox did not start on $DISPLAY" "$work/x.log"
  fi
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
}
