# Sourced by the scripts that drive the real program under sway: sway with its headless backend
# and no Xwayland, on a D-Bus session of the script's own (the accessibility bus is started from
# it), as an unprivileged user, since sway refuses to run as root.
#
# A script calls, first of all,
#   rerun_as_test_user "${BASH_SOURCE[0]}" FILE... -- ARGUMENT...
# Run by root, it copies the script's folder and each FILE into a folder of the test user
# quillon-e2e (made here when missing), runs the copied script as that user with the copies' paths
# and then the ARGUMENTs, copies the screenshots it left back to the working folder and exits with
# its exit code: the build tree may lie where that user cannot read. Run by anyone else, it does
# nothing. Then the script sources xsession.bash (for $work, await and the cleanup) and calls
# start_sway_session.

test_user=quillon-e2e
# Where a failing script leaves its screenshot.
screenshots=${QUILLON_E2E_SCREENSHOTS:-$PWD}

# Makes the test user when missing. Several tests may start at once: they take turns (flock on
# the password file, which is there on every system), and one made meanwhile by another way is
# taken as it is.
ensure_test_user() {
  id -u "$test_user" >/dev/null 2>&1 && return 0
  flock /etc/passwd sh -c "id -u $test_user >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
      --shell /usr/sbin/nologin $test_user" || id -u "$test_user" >/dev/null 2>&1
}

rerun_as_test_user() {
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
    echo "SKIP: sway refuses to run as root, and useradd or setpriv is missing" >&2
    exit 77
  fi
  ensure_test_user || {
    echo "FAIL: the test user $test_user could not be made" >&2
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

# Exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY, SWAYSOCK and DBUS_SESSION_BUS_ADDRESS; unsets DISPLAY.
# Sets layout_width and layout_height to the size of sway's output layout.
start_sway_session() {
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
  unset DISPLAY QT_QPA_PLATFORM WAYLAND_DISPLAY SWAYSOCK
  # Tiled windows with sway's own title bars; nothing else started.
  cat >"$work/sway.config" <<'EOF'
xwayland disable
focus_follows_mouse no
EOF
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway --config "$work/sway.config" >"$work/sway.stdout" 2>"$work/sway.stderr" &
  pids+=($!)
  local sway=$!
  await 300 sh -c "ls '$XDG_RUNTIME_DIR'/sway-ipc.*.sock >/dev/null 2>&1 ||
    ! kill -0 $sway 2>/dev/null" || fail "sway did not start"
  kill -0 "$sway" 2>/dev/null || fail "sway ended at its start"
  SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
  export SWAYSOCK
  await 300 swaymsg -t get_version >/dev/null 2>&1 || fail "sway does not answer on $SWAYSOCK"
  # sway names its Wayland socket itself, in the runtime folder of this session alone.
  local socket="" path
  for path in "$XDG_RUNTIME_DIR"/wayland-*; do
    [ -S "$path" ] && socket=$(basename "$path") && break
  done
  [ -n "$socket" ] || fail "sway made no Wayland socket"
  # As a Wayland session's login sets them; Qt takes Wayland by XDG_SESSION_TYPE.
  export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland
  read -r layout_width layout_height < <(swaymsg -t get_outputs -r | jq -r \
    '[(map(.rect.x + .rect.width) | max), (map(.rect.y + .rect.height) | max)] | @tsv') || true
  [ "${layout_width:-0}" -gt 0 ] || fail "sway has no output"
  dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.stdout" \
    2>"$work/dbus.stderr" &
  pids+=($!)
  await 300 test -s "$work/bus" || fail "dbus-daemon did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
}

# view_of PID: prints "X Y WIDTH HEIGHT" of the content of the process's visible window in
# sway's layout, or nothing while it has none.
view_of() {
  swaymsg -t get_tree -r 2>/dev/null | jq -r --argjson pid "$1" '.. | objects |
    select(.pid? == $pid and .visible == true) | .rect | "\(.x) \(.y) \(.width) \(.height)"' |
    head -n1
}

# Takes a screenshot of the whole layout into the screenshots folder as $1.png.
screenshot() {
  grim "$screenshots/$1.png" 2>/dev/null || return 0
  # A staged script's screenshots are told of where they are copied to.
  [ -n "${QUILLON_E2E_STAGED:-}" ] || echo "the screen: $screenshots/$1.png" >&2
}
