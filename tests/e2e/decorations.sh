#!/usr/bin/env bash
# Title bars natively on Wayland under sway, which draws them itself (xdg-decoration): the program
# starts without the GPU stack that Qt's own title bars would load, its windows get sway's title
# bars, and the web browser that the Info box opens gets the environment the program was started
# with. The pointer is a virtual one; the controls are found through the accessibility bus.
#   decorations.sh PROGRAM POINTER compositor|user-setting
#     compositor     as started from a desktop: sway draws the title bars
#     user-setting   QT_WAYLAND_DISABLE_WINDOWDECORATION=0 of the user's own: Qt is left to load
#                    its own decorations' integration, and the browser gets the setting as it was
set -euo pipefail
program=$1
pointer_client=$2
scenario=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/xsession.bash
source "$here/xsession.bash"
# shellcheck source=tests/e2e/sway.bash
source "$here/sway.bash"

fail() {
  echo "FAIL: decorations $scenario: $*" >&2
  local log
  for log in "$work"/*.stderr; do
    if [ -s "$log" ]; then
      echo "--- $(basename "$log"):" >&2
      tail -n 40 "$log" >&2
    fi
  done
  exit 1
}

start_sway_session
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.stdout" \
  2>"$work/dbus.stderr" &
pids+=($!)
await 300 test -s "$work/bus" || fail "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS XDG_SESSION_TYPE=wayland

# The pointer stays for the whole test: the program sees a seat with a pointer from its start.
coproc POINTER { "$pointer_client" 2>"$work/pointer.stderr"; }
pids+=("$POINTER_PID")
point() {
  echo "$*" >&"${POINTER[1]}"
  local reply
  read -r -t 10 reply <&"${POINTER[0]}" && [ "$reply" = ok ] || fail "the pointer did not $*"
}
click() {
  point move "$1" "$2"
  point press
  point release
}
seat_has_pointer() { sway_msg -t get_seats | jq -e '.[0].capabilities > 0' >/dev/null; }
await 100 seat_has_pointer || fail "sway's seat got no pointer"

# The desktop's web browser, as Qt finds it (xdg-open first): it records what it was given.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
env -0 >"$work/browser.env.part" && printf '%s' "\$*" >"$work/browser.args" &&
  mv "$work/browser.env.part" "$work/browser.env"
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

drive() { /usr/bin/python3 "$here/atspi.py" "$app" "$@"; }

# view TITLE: sway's node of the program's window of that title, once it is shown.
view() {
  sway_msg -t get_tree | jq -e --arg title "$1" --argjson pid "$app" \
    '[recurse(.nodes[]?, .floating_nodes[]?) | select(.pid == $pid and .name == $title)] | first'
}
# The libraries of the GPU stack (and of Qt's own title bars) that the process has mapped.
gpu_stack() {
  { grep -oE '[^/]*(libEGL_mesa|_dri\.so|libLLVM|libgbm|libdrm|libbradient)[^/ ]*$' \
    "/proc/$app/maps" || true; } | sort -u | paste -sd' '
}
# decorated_by_sway TITLE: sway draws a title bar over the window (border "normal", with a
# title area).
decorated_by_sway() {
  view "$1" | jq -e '.border == "normal" and .deco_rect.height > 0' \
    >/dev/null
}

export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
file="$work/stamp.txt"
printf 'contents\n' >"$file"
touch -m -d '2024-12-17 14:30:59' "$file"
case $scenario in
  compositor) ;;
  user-setting) export QT_WAYLAND_DISABLE_WINDOWDECORATION=0 ;;
  *) fail "unknown scenario" ;;
esac
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# What the program is started with, as the browser should get it; the shells on the way set
# their own PWD, SHLVL and _.
shell_set='^(PWD|OLDPWD|SHLVL|_)='
env -0 | grep -zvE "$shell_set" | sort -z >"$work/started.env"
"$program" "$file" >"$work/program.stdout" 2>"$work/program.stderr" &
app=$!
pids+=("$app")
# Mapped in sway's tree once its first frame is committed.
await 150 view Quillon >/dev/null || fail "no window Quillon in sway's tree"
mapped=$(gpu_stack)
case $scenario in
  compositor)
    [ -z "$mapped" ] || fail "the shown window brought in $mapped"
    decorated_by_sway Quillon || fail "sway draws no title bar over the window: $(view Quillon)"
    ;;
  user-setting)
    # The check itself: where Qt is left to it, the stack is there.
    case $mapped in *libEGL_mesa*) ;; *) fail "Qt loaded no EGL: [$mapped]" ;; esac
    ;;
esac

drive press "Info"
await 150 view Info >/dev/null || fail "no window Info in sway's tree"
if [ "$scenario" = compositor ]; then
  # Qt keeps the setting it read at the first window; the Info box brings in nothing either.
  mapped=$(gpu_stack)
  [ -z "$mapped" ] || fail "the Info box brought in $mapped"
  decorated_by_sway Info || fail "sway draws no title bar over the Info box: $(view Info)"
fi
address=${QUILLON_WEB_ADDRESS:?QUILLON_WEB_ADDRESS names the web address}
read -r x y width height <<<"$(drive extents Info "$address")" || fail "no web link in the Info box"
read -r left top <<<"$(view Info | jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)"')"
click $((left + x + width / 2)) $((top + y + height / 2))
await 100 test -s "$work/browser.env" || fail "no browser was started"
[ "$(cat "$work/browser.args")" = "$address" ] ||
  fail "the browser was given $(cat "$work/browser.args"), expected $address"
grep -zvE "$shell_set" "$work/browser.env" | sort -z >"$work/browser.sorted"
cmp -s "$work/started.env" "$work/browser.sorted" ||
  fail "the browser's environment differs from the program's start:
$(diff <(tr '\0' '\n' <"$work/started.env") <(tr '\0' '\n' <"$work/browser.sorted"))"
echo "PASS: decorations $scenario"
