# Sourced by the scripts that drive the real program natively on Wayland under sway: sway with its
# headless backend, no input devices and no Xwayland, on a D-Bus session of the script's own (the
# accessibility bus is started from it), as an unprivileged user, since sway refuses to run as
# root; a virtual pointer stands in for the missing mouse.
#
# A test script sets test_name (said in its failures), then calls, first of all,
#   rerun_as_test_user "${BASH_SOURCE[0]}" FILE... -- ARGUMENT...
# It skips the test (exit 77) where sway or a tool the session needs is missing. Run by root, it
# copies the script's folder and each FILE into a folder of the test user quillon-e2e (made here
# when missing), runs the copied script as that user with the copies' paths and then the
# ARGUMENTs, copies the screenshots it left back to the working folder and exits with its exit
# code: the build tree may lie where that user cannot read. Run by anyone else, it returns. Then
# the script sources xsession.bash (for $work, await and the cleanup) and calls
# start_sway_session, and start_pointer before the program starts.

test_user=quillon-e2e
# Where a failing script leaves its screenshot.
screenshots=${QUILLON_E2E_SCREENSHOTS:-$PWD}

skip() {
  echo "SKIP: ${test_name:-sway session}: $*" >&2
  exit 77
}

# Says what failed, with a screenshot of the layout and the ends of the logs, and exits 1.
fail() {
  local name=${test_name:-sway session}
  echo "FAIL: $name: $*" >&2
  [ -n "${SWAYSOCK:-}" ] && screenshot "${name// /-}-failure"
  # Before xsession.bash is sourced (while the test user is made) there are no logs yet.
  if declare -F show_logs >/dev/null; then show_logs stdout; fi
  exit 1
}

# Makes the test user when missing. Tests started at once take turns (flock on the password file,
# which is there on every system), and one made meanwhile by another way is taken as it is.
# useradd still fails while something else holds the user files' lock (a package's set-up adding
# its own user): it is tried again until the user is there.
ensure_test_user() {
  local try
  for ((try = 0; try < 50; try++)); do
    id -u "$test_user" >/dev/null 2>&1 && return 0
    flock /etc/passwd sh -c "id -u $test_user >/dev/null 2>&1 ||
      useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin $test_user" >/dev/null 2>&1 || sleep 0.1
  done
  id -u "$test_user" >/dev/null 2>&1
}

rerun_as_test_user() {
  local tool
  for tool in sway swaymsg jq dbus-daemon; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
  [ "$(id -u)" -eq 0 ] || return 0
  PATH="$PATH:/usr/sbin:/sbin"
  local script=$1
  shift
  local files=()
  while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
    files+=("$1")
    shift
  done
  [ "${1:-}" = -- ] && shift
  if ! command -v useradd >/dev/null || ! command -v setpriv >/dev/null; then
    skip "sway refuses to run as root, and useradd or setpriv is missing"
  fi
  ensure_test_user || {
    echo "FAIL: ${test_name:-sway session}: the test user $test_user could not be made" >&2
    exit 1
  }
  local code=0 file
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  local copies=()
  cp -r "$(dirname "$script")" "$stage/scripts"
  mkdir "$stage/files" "$stage/screenshots"
  for file in "${files[@]}"; do
    cp "$file" "$stage/files/"
    copies+=("$stage/files/$(basename "$file")")
  done
  chown -R "$test_user:" "$stage"
  # The environment is kept (the sanitizers' options among it); HOME is the user's own.
  HOME="$stage" QUILLON_E2E_SCREENSHOTS="$stage/screenshots" QUILLON_E2E_STAGED=1 \
    setpriv --reuid="$test_user" --regid="$test_user" --clear-groups -- \
    "$stage/scripts/$(basename "$script")" "${copies[@]}" "$@" || code=$?
  for file in "$stage"/screenshots/*; do
    [ -e "$file" ] || continue
    cp "$file" "$screenshots/" && echo "the screen: $screenshots/$(basename "$file")" >&2
  done
  exit "$code"
}

# swaymsg ARGS...: sway's IPC.
sway_msg() { swaymsg --socket "$SWAYSOCK" "$@"; }

# Exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY (the absolute path of sway's socket), SWAYSOCK,
# XDG_SESSION_TYPE and DBUS_SESSION_BUS_ADDRESS; unsets DISPLAY. Sets layout_width and
# layout_height to the size of sway's output layout. Run by root (the start-up benchmark, which
# starts the programs of the tree as they are), sway alone runs as the test user, in a runtime
# folder of its own: Qt wants the clients' one owned by their user.
start_sway_session() {
  unset DISPLAY QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET SWAYSOCK
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
  local runtime=$XDG_RUNTIME_DIR as=()
  if [ "$(id -u)" -eq 0 ]; then
    PATH="$PATH:/usr/sbin:/sbin"
    ensure_test_user || fail "the test user $test_user could not be made"
    runtime="$work/sway-runtime"
    mkdir -m 700 "$runtime"
    chown "$test_user:" "$runtime"
    chmod o+x "$work"
    as=(env HOME="$runtime" setpriv --reuid="$test_user" --regid="$test_user" --clear-groups --)
  fi
  # Tiled windows with sway's own title bars on one output the size of the X tests' screen;
  # nothing else started.
  cat >"$work/sway.config" <<'EOF'
xwayland disable
output HEADLESS-1 resolution 1024x768
focus_follows_mouse no
default_border normal
EOF
  chmod 644 "$work/sway.config"
  XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as[@]}" sway --config "$work/sway.config" >"$work/sway.stdout" 2>"$work/sway.stderr" &
  pids+=($!)
  local sway=$!
  await 300 sh -c "ls '$runtime'/sway-ipc.*.sock >/dev/null 2>&1 || ! kill -0 $sway 2>/dev/null" ||
    fail "sway did not start"
  kill -0 "$sway" 2>/dev/null || fail "sway ended at its start"
  SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock)
  export SWAYSOCK
  await 300 sway_msg -t get_version >/dev/null 2>&1 || fail "sway does not answer on $SWAYSOCK"
  # sway names its Wayland socket itself, in the runtime folder of this session alone.
  local path
  for path in "$runtime"/wayland-*; do
    [ -S "$path" ] && WAYLAND_DISPLAY=$path && break
  done
  [ -n "${WAYLAND_DISPLAY:-}" ] || fail "sway made no Wayland socket"
  # As a Wayland session's login sets them; Qt takes Wayland by XDG_SESSION_TYPE.
  export WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland
  read -r layout_width layout_height < <(sway_msg -t get_outputs -r | jq -r \
    '[(map(.rect.x + .rect.width) | max), (map(.rect.y + .rect.height) | max)] | @tsv') || true
  [ "${layout_width:-0}" -gt 0 ] || fail "sway has no output"
  start_session_bus
}

seat_has_pointer() { sway_msg -t get_seats | jq -e '.[0].capabilities > 0' >/dev/null; }

# start_pointer VPOINTER: the virtual pointer (the quillon_vpointer helper) as a co-process, on
# the seat once this returns. It stays until stop_pointer or the end of the script: a program
# started before it binds no pointer, and misses the first input sent to it.
start_pointer() {
  coproc VPOINTER { "$1" "$layout_width" "$layout_height" 2>"$work/vpointer.stderr"; }
  pids+=("$VPOINTER_PID")
  pointer move 0 0
  await 100 seat_has_pointer || fail "sway's seat got no pointer"
}

# pointer move X Y | press | release: each waits for its "ok", which comes once sway has handled
# it.
pointer() {
  echo "$*" >&"${VPOINTER[1]}"
  local answer=""
  read -r -t 15 answer <&"${VPOINTER[0]}" || true
  [ "$answer" = ok ] || fail "the virtual pointer did not do: $*"
}

# The end of its input ends the virtual pointer, which takes it off the seat.
stop_pointer() { eval "exec ${VPOINTER[1]}>&-"; }

# window_of PID [TITLE]: prints sway's node of the process's visible window (of that title) as
# JSON; fails while there is none.
window_of() {
  sway_msg -t get_tree -r 2>/dev/null | jq -e --argjson pid "$1" --arg title "${2:-}" \
    '[.. | objects | select(.pid? == $pid and .visible == true and
      ($title == "" or .name == $title))] | first // empty'
}

# view_of PID [TITLE]: prints "X Y WIDTH HEIGHT" of the content of the process's visible window
# (of that title) in sway's layout, below sway's title bar, or nothing while it has none.
view_of() {
  window_of "$@" 2>/dev/null | jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) " +
    "\(.window_rect.width) \(.window_rect.height)"' 2>/dev/null || true
}

# Takes a screenshot of the whole layout into the screenshots folder as $1.png.
screenshot() {
  grim "$screenshots/$1.png" 2>/dev/null || return 0
  # A staged script's screenshots are told of where they are copied to.
  [ -n "${QUILLON_E2E_STAGED:-}" ] || echo "the screen: $screenshots/$1.png" >&2
}
