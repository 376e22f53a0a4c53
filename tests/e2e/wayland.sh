#!/usr/bin/env bash
# The real program natively on Wayland: weston with its headless backend and no Xwayland, DISPLAY
# unset, the platform left to Qt. Weston's headless backend has no seat, so there is no input to
# send; the program is read and driven through the accessibility bus (AT-SPI) on a D-Bus session
# of the test's own, as a screen reader does.
#   wayland.sh PROGRAM write|bell
set -euo pipefail
program=$1
scenario=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/xsession.bash
source "$here/xsession.bash"

fail() {
  echo "FAIL: wayland $scenario: $*" >&2
  show_logs
  exit 1
}

# Exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY (a socket name of this test's own) and
# DBUS_SESSION_BUS_ADDRESS; unsets DISPLAY. Weston logs its protocol traffic ("proto") to
# $work/weston.log, which shows what the program asked of the compositor.
start_wayland_session() {
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
  unset DISPLAY QT_QPA_PLATFORM
  local socket="quillon-e2e-$$"
  weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    --log="$work/weston.log" --logger-scopes=log,proto >"$work/weston.stdout" \
    2>"$work/weston.stderr" &
  pids+=($!)
  await 300 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start"
  # As a Wayland session's login sets them; Qt takes Wayland by XDG_SESSION_TYPE.
  export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland
  # The accessibility bus is started on demand by this session bus (org.a11y.Bus).
  start_session_bus
}

# A sound server with a null sink; $work/sink.raw records what the sink plays from now on.
start_sound_server() {
  export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse" PULSE_STATE_PATH="$work/pulse-state"
  export PULSE_COOKIE="$work/pulse-cookie" HOME="$work"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L module-null-sink -L module-native-protocol-unix \
    >"$work/pulseaudio.stdout" 2>"$work/pulseaudio.stderr" &
  pids+=($!)
  await 300 pactl info >/dev/null 2>&1 || fail "pulseaudio did not start"
  parec --device=null.monitor --raw --format=s16le --channels=1 >"$work/sink.raw" \
    2>"$work/parec.stderr" &
  pids+=($!)
  await 100 test -s "$work/sink.raw" || fail "nothing recorded from the null sink"
}

# Something other than silence reached the null sink.
sink_sounded() { [ -n "$(tr -d '\0' <"$work/sink.raw" | head -c 1)" ]; }

drive() { /usr/bin/python3 "$here/atspi.py" "$app" "$@"; }

# An AddressSanitizer build keeps Mesa's software driver loaded from the start. Qt's Wayland
# client-buffer integration loads it through EGL at the first window and EGL unloads it at the end,
# before the leak check: what the driver keeps for the life of the process (the CPU topology Mesa
# finds on AMD Zen processors) is then reached from nowhere and reported from an unknown module.
# Loaded before the program, the driver stays mapped when EGL lets it go, so what its globals hold
# is reachable, and anything else it leaks still carries its name. Mesa's drivers are links to one
# file, so this one is the driver EGL picks with or without a GPU. The ASan runtime comes first in
# the library list, as ASan requires.
preload=
libraries=$(ldd "$program" 2>/dev/null || true)
asan_runtime=$(awk '$1 ~ /^libasan\.so/ { print $3 }' <<<"$libraries")
egl=$(awk '$1 == "libEGL.so.1" { print $3 }' <<<"$libraries")
if [ -n "$asan_runtime" ] && [ -n "$egl" ] && [ -e "$(dirname "$egl")/dri/swrast_dri.so" ]; then
  preload="$asan_runtime:$(dirname "$egl")/dri/swrast_dri.so${LD_PRELOAD:+:$LD_PRELOAD}"
fi

start_program() {
  env ${preload:+LD_PRELOAD="$preload"} QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" "$@" \
    >"$work/program.stdout" 2>"$work/program.stderr" &
  app=$!
  pids+=("$app")
}

expect_exit() {
  await 150 sh -c "! kill -0 $app 2>/dev/null" || fail "the program did not end"
  local code=0
  wait "$app" || code=$?
  [ "$code" -eq 0 ] || fail "exit code $code, expected 0"
}

expect_fields() {
  local fields
  fields=$(drive read) || fail "the fields could not be read"
  [ "$fields" = "$1" ] || fail "the fields show
$fields
expected
$1"
}

mtime_of() { date -d "@$(stat -c %Y "$1")" '+%Y-%m-%d %H:%M:%S'; }
mtime_is() { [ "$(mtime_of "$1")" = "$2" ]; }

export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
file="$work/stamp.txt"
printf 'contents\n' >"$file"
touch -m -d '2024-12-17 14:30:59' "$file"
start_wayland_session
case $scenario in
  write)
    start_program "$file"
    expect_fields "Original date=17.12.2024 
Original time=14:30:58
New date=17.12.2024 
New time=14:30:58"
    # Natively on Wayland: the program's toplevel, with its app id, as weston saw it.
    grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org\.quillon\.Quillon")' "$work/weston.log" ||
      fail "no Wayland toplevel with the app id org.quillon.Quillon"
    # weston draws no title bars: the window has Qt's own, drawn by its decoration plugin.
    grep -q '/wayland-decoration-client/libbradient\.so' "/proc/$app/maps" ||
      fail "no title bar of Qt's own on the window"
    drive set "New date" "29.02.2000"
    drive set "New time" "23:59:59"
    drive press "Get it!"
    await 100 mtime_is "$file" "2000-02-29 23:59:58" ||
      fail "last-write time $(mtime_of "$file"), expected 2000-02-29 23:59:58"
    [ "$(cat "$file")" = contents ] || fail "the contents changed"
    expect_fields "Original date=17.12.2024 
Original time=14:30:58
New date=29.02.2000
New time=23:59:59"
    drive press "Exit"
    expect_exit
    ;;
  bell)
    # A refused edit sounds the desktop's bell: Wayland has no bell of its own.
    start_sound_server
    start_program "$file"
    drive set "New date" "31.12.1979"
    sink_sounded && fail "the sink sounded before the beep"
    # Start-up does not pay for the sound: libcanberra is loaded at the first beep.
    grep -q libcanberra "/proc/$app/maps" && fail "libcanberra was loaded before the first beep"
    drive press "Get it!"
    await 100 sink_sounded || fail "no bell sound reached the sound server"
    grep -q libcanberra "/proc/$app/maps" || fail "the bell sounded without libcanberra"
    pactl list short samples | grep -q 'bell-window-system' ||
      fail "the sound played was not the bell-window-system event"
    mtime_is "$file" "2024-12-17 14:30:59" || fail "the refused edit changed the file's time"
    drive press "Exit"
    expect_exit
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "PASS: wayland $scenario"
