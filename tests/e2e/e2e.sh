#!/usr/bin/env bash
# Drives the real program as a person meets it: under its own Xvfb display, with openbox as the
# window manager and real X input from xdotool.
#   e2e.sh PROGRAM starts|close-by-esc|close-by-wm|close-by-sigterm|no-display|options|
#          bogus-platform|pictures
# options checks the version against $QUILLON_VERSION.
set -euo pipefail
program=$1
scenario=$2
# shellcheck source=tests/e2e/xsession.bash
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xsession.bash"

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/stderr" ]; then
    echo "--- the program's standard error:" >&2
    cat "$work/stderr" >&2
  fi
  exit 1
}

start_program() {
  "$program" >"$work/stdout" 2>"$work/stderr" &
  app=$!
  pids+=("$app")
}

find_window() {
  window=$(xdotool search --onlyvisible --classname '^quillon$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ]
}

await_window() {
  await 150 find_window || fail "no visible window of class quillon appeared"
}

# Waits for the program to end and checks its exit code.
expect_exit() {
  local wanted=$1
  await 150 sh -c "! kill -0 $app 2>/dev/null" || fail "the program did not end"
  local code=0
  wait "$app" || code=$?
  [ "$code" -eq "$wanted" ] || fail "exit code $code, expected $wanted"
}

activate() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
  await 50 sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $window ]" ||
    fail "the window did not become active"
}

case $scenario in
  starts)
    start_x_session
    start_program
    await_window
    name=$(xprop -id "$window" _NET_WM_NAME)
    [ "$name" = '_NET_WM_NAME(UTF8_STRING) = "Quillon"' ] || fail "caption: $name"
    class=$(xprop -id "$window" WM_CLASS)
    [ "$class" = 'WM_CLASS(STRING) = "quillon", "quillon"' ] || fail "class: $class"
    # Qt may set the icon property just after the window is mapped.
    await 50 sh -c "xprop -id $window _NET_WM_ICON | grep -q 'Icon (32 x 32)'" ||
      fail "no 32 x 32 window icon"
    kill -TERM "$app"
    expect_exit 0
    ;;
  close-by-esc)
    start_x_session
    start_program
    await_window
    activate
    xdotool key Escape
    expect_exit 0
    ;;
  close-by-wm)
    start_x_session
    start_program
    await_window
    activate
    # openbox's Alt+F4 closes the active window: it sends WM_DELETE_WINDOW. On a loaded machine
    # the window manager can miss a key press that comes right after activation; a second
    # request is harmless, and a program that ignores them all still fails.
    for ((try = 0; try < 3; try++)); do
      xdotool key alt+F4
      await 50 sh -c "! kill -0 $app 2>/dev/null" && break
      xdotool windowactivate "$window" >/dev/null 2>&1 || true
    done
    expect_exit 0
    ;;
  close-by-sigterm)
    start_x_session
    start_program
    await_window
    kill -TERM "$app"
    expect_exit 0
    ;;
  no-display)
    code=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/stdout" \
      2>"$work/stderr" || code=$?
    [ "$code" -eq 1 ] || fail "exit code $code without a display, expected 1"
    [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "not one line on standard error"
    grep -q '^quillon: .*display' "$work/stderr" || fail "no word of the display"
    # A display that nobody serves fails the same way.
    code=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:59999 "$program" >"$work/stdout" \
      2>"$work/stderr" || code=$?
    [ "$code" -eq 1 ] || fail "exit code $code for a display nobody serves, expected 1"
    [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "not one line on standard error"
    # So does a Wayland display that nobody serves, and a Wayland session without its socket.
    mkdir -m 700 "$work/runtime"
    for wayland in "WAYLAND_DISPLAY=nobody-serves-this" "XDG_SESSION_TYPE=wayland"; do
      code=0
      env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" \
        "$wayland" "$program" >"$work/stdout" 2>"$work/stderr" || code=$?
      [ "$code" -eq 1 ] || fail "exit code $code with $wayland, expected 1"
      [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "not one line on standard error with $wayland"
      grep -q '^quillon: .*Wayland display' "$work/stderr" || fail "no word of the Wayland display"
    done
    ;;
  options)
    # Both answer without a display and before Qt starts (a platform that cannot start is never
    # tried), on standard output alone.
    for option in --help --version; do
      code=0
      env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=bogus "$program" "$option" \
        >"$work/stdout" 2>"$work/stderr" || code=$?
      [ "$code" -eq 0 ] || fail "exit code $code for $option, expected 0"
      [ ! -s "$work/stderr" ] || fail "$option wrote on standard error"
      cp "$work/stdout" "$work/$option"
    done
    [ "$(cat "$work/--version")" = "quillon $QUILLON_VERSION" ] ||
      fail "--version printed \"$(cat "$work/--version")\", expected \"quillon $QUILLON_VERSION\""
    for line in '^Usage: quillon \[FILE\]$' '^ *quillon -- FILE$' '^  --help ' '^  --version ' \
      'man quillon'; do
      grep -q -- "$line" "$work/--help" || fail "the usage text has no line matching $line"
    done
    # A text that cannot be written is a failure.
    code=0
    "$program" --help >/dev/full 2>"$work/stderr" || code=$?
    [ "$code" -eq 1 ] || fail "exit code $code for --help into a full device, expected 1"
    [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "not one line on standard error"
    ;;
  bogus-platform)
    # A platform plugin that cannot start ends the program with exit code 1 and one line, not with
    # Qt's abort (exit code 134).
    start_x_session
    code=0
    QT_QPA_PLATFORM=bogus "$program" >"$work/stdout" 2>"$work/stderr" || code=$?
    [ "$code" -eq 1 ] || fail "exit code $code for a platform that cannot start, expected 1"
    [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "not one line on standard error"
    grep -q '^quillon: .*"bogus"' "$work/stderr" || fail "the line does not name the platform"
    ;;
  pictures)
    # At 2x the window icon offers the decoration sizes in device pixels, and neither the start
    # nor the Info box's first showing loads an image-format plugin (Qt's own PNG reader does).
    start_x_session
    no_image_plugins() {
      ! grep -q '/imageformats/' "/proc/$app/maps" || fail "image-format plugins loaded ($1)"
    }
    QT_SCALE_FACTOR=2 start_program
    await_window
    await 50 sh -c "xprop -id $window _NET_WM_ICON | grep -q 'Icon (128 x 128)'" ||
      fail "no 128 x 128 window icon at 2x"
    sizes=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    [ "$sizes" = "Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (96 x 96) Icon (128 x 128) " ] ||
      fail "window icon sizes at 2x: $sizes"
    no_image_plugins "at the start"
    activate
    xdotool key alt+i
    find_box() { xdotool search --onlyvisible --name '^Info$' >/dev/null 2>&1; }
    await 100 find_box || fail "the Info box did not appear"
    no_image_plugins "showing the Info box"
    kill -TERM "$app"
    expect_exit 0
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
