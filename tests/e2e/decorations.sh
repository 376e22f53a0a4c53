#!/usr/bin/env bash
# Title bars natively on Wayland under sway, which draws them itself (xdg-decoration): the program
# starts without the GPU stack that Qt's own title bars would load, its windows get sway's title
# bars, and the web browser that the Info box opens gets the environment the program was started
# with. The pointer is a virtual one; the controls are found through the accessibility bus.
#   decorations.sh PROGRAM VPOINTER compositor|user-setting
#     compositor     as started from a desktop: sway draws the title bars
#     user-setting   QT_WAYLAND_DISABLE_WINDOWDECORATION=0 of the user's own: Qt is left to load
#                    its own decorations' integration, and the browser gets the setting as it was
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
test_name="decorations ${3:-}"
# shellcheck source=tests/e2e/swaysession.bash
source "$here/swaysession.bash"
rerun_as_test_user "${BASH_SOURCE[0]}" "$1" "$2" -- "$3"
program=$1
vpointer=$2
scenario=$3
# shellcheck source=tests/e2e/xsession.bash
source "$here/xsession.bash"

start_sway_session
# The pointer stays for the whole test: the program sees a seat with a pointer from its start.
start_pointer "$vpointer"
click() {
  pointer move "$1" "$2"
  pointer press
  pointer release
}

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
view() { window_of "$app" "$1"; }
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
read -r left top _ <<<"$(view_of "$app" Info)"
click $((left + x + width / 2)) $((top + y + height / 2))
await 100 test -s "$work/browser.env" || fail "no browser was started"
[ "$(cat "$work/browser.args")" = "$address" ] ||
  fail "the browser was given $(cat "$work/browser.args"), expected $address"
grep -zvE "$shell_set" "$work/browser.env" | sort -z >"$work/browser.sorted"
cmp -s "$work/started.env" "$work/browser.sorted" ||
  fail "the browser's environment differs from the program's start:
$(diff <(tr '\0' '\n' <"$work/started.env") <(tr '\0' '\n' <"$work/browser.sorted"))"
echo "PASS: decorations $scenario"
