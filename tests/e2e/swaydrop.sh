#!/usr/bin/env bash
# A real drag and drop natively on Wayland: under sway's headless backend a GTK 3 program offers a
# file as text/uri-list, as a file manager does, and a virtual pointer drags it onto the program's
# window and lets it go there. The window is read and driven through the accessibility bus.
#   swaydrop.sh PROGRAM VPOINTER plain|not-utf8
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
test_name="wayland drop ${3:-}"
# shellcheck source=tests/e2e/swaysession.bash
source "$here/swaysession.bash"
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null ||
  skip "Python's GTK 3 bindings (python3-gi, gir1.2-gtk-3.0) are not installed"

rerun_as_test_user "${BASH_SOURCE[0]}" "$1" "$2" -- "$3"
program=$1
vpointer=$2
scenario=$3
# shellcheck source=tests/e2e/xsession.bash
source "$here/xsession.bash"

drive() { /usr/bin/python3 "$here/atspi.py" "$app" "$@"; }

fields_are() { [ "$(drive read 2>/dev/null)" = "$1" ]; }

expect_fields() {
  await 100 fields_are "$1" || fail "the fields show
$(drive read 2>&1)
expected
$1"
}

mtime_of() { date -d "@$(stat -c %Y "$1")" '+%Y-%m-%d %H:%M:%S'; }
mtime_is() { [ "$(mtime_of "$1")" = "$2" ]; }

# make_file NAME STAMP: a file of that name in $work with that last-write time; prints its path.
make_file() {
  printf 'contents of %s\n' "$1" >"$work/$1"
  touch -m -d "$2" "$work/$1"
  printf '%s' "$work/$1"
}

start_program() {
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" "$@" >"$work/program.stdout" \
    2>"$work/program.stderr" &
  app=$!
  pids+=("$app")
}

has_view() { [ -n "$(view_of "$1")" ]; }

# The two windows side by side, as sway tiles them.
side_by_side() {
  local sx sy sw sh tx ty tw th
  read -r sx sy sw sh <<<"$(view_of "$source")"
  read -r tx ty tw th <<<"$(view_of "$app")"
  [ -n "${sw:-}" ] && [ -n "${tw:-}" ] || return 1
  [ $((sx + sw)) -le "$tx" ] || [ $((tx + tw)) -le "$sx" ]
}

source_said() { grep -qx "$1" "$work/dragsource.stdout"; }
drop_ended() { source_said finished || source_said cancelled; }

# drag_onto_program FILE: the GTK program drags the file from its window onto the program's.
drag_onto_program() {
  GDK_BACKEND=wayland NO_AT_BRIDGE=1 /usr/bin/python3 "$here/gtkdragsource.py" "$1" \
    >"$work/dragsource.stdout" 2>"$work/dragsource.stderr" &
  source=$!
  pids+=("$source")
  await 150 has_view "$source" || fail "the drag source's window did not appear"
  await 150 has_view "$app" || fail "the program's window did not appear"
  await 150 side_by_side || fail "sway did not tile the two windows side by side"
  local sx sy sw sh tx ty tw th
  read -r sx sy sw sh <<<"$(view_of "$source")"
  read -r tx ty tw th <<<"$(view_of "$app")"
  local from_x=$((sx + sw / 2)) from_y=$((sy + sh / 2))
  local to_x=$((tx + tw / 2)) to_y=$((ty + th / 2))
  pointer move "$from_x" "$from_y"
  pointer press
  # Towards the window, a few pixels at a time, until GTK starts the drag: it does not always
  # start it from motion that reaches it at once with the press.
  local step dx=$(((to_x - from_x) / 80)) dy=$(((to_y - from_y) / 80))
  for ((step = 1; step <= 40; step++)); do
    pointer move "$((from_x + dx * step))" "$((from_y + dy * step))"
    await 1 source_said begin && break
  done
  await 50 source_said begin || fail "no drag started"
  for ((step = 1; step <= 20; step++)); do
    pointer move "$((from_x + (to_x - from_x) * step / 20))" \
      "$((from_y + (to_y - from_y) * step / 20))"
  done
  # The drag may have begun at the compositor after the last motion: motion over the window
  # until the program has taken the drag.
  for ((step = 0; step < 50; step++)); do
    await 2 source_said "action copy" && break
    pointer move "$((to_x + step % 2))" "$to_y"
  done
  source_said "action copy" || fail "the window did not take the drag with a copy
$(cat "$work/dragsource.stdout")"
  pointer release
  await 100 drop_ended || fail "the drop did not end"
  source_said cancelled && fail "the drop was cancelled"
  source_said sent || fail "the window did not fetch the dropped data"
  stop_pointer
  return 0
}

export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
start_sway_session
# The seat has no pointer until the virtual one comes.
start_pointer "$vpointer"
case $scenario in
  plain)
    # Nothing held before: the drop is the first load.
    file=$(make_file "dropped file.txt" '2011-11-11 11:11:12')
    shown_path=$file
    start_program
    expect_fields "Original date=######
Original time=######
New date=******
New time=******"
    ;;
  not-utf8)
    # A file held before: the drop lets it go and holds the dropped one.
    held=$(make_file "held.txt" '2024-12-17 14:30:58')
    file=$(make_file $'caf\xe9.txt' '2011-11-11 11:11:12')
    # The path is shown as text: the byte that is no UTF-8 as U+FFFD.
    shown_path="$work/caf"$'\xef\xbf\xbd'".txt"
    start_program "$held"
    expect_fields "Original date=17.12.2024 
Original time=14:30:58
New date=17.12.2024 
New time=14:30:58"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
drag_onto_program "$file"
expect_fields "Original date=11.11.2011 
Original time=11:11:12
New date=11.11.2011 
New time=11:11:12"
labels=$(drive labels) || fail "the labels could not be read"
grep -qxF "$shown_path" <<<"$labels" || fail "no label shows $shown_path; the labels:
$labels"
drive set "New date" "29.02.2000"
drive set "New time" "23:59:59"
drive press "Get it!"
await 100 mtime_is "$file" "2000-02-29 23:59:58" ||
  fail "last-write time of the dropped file $(mtime_of "$file"), expected 2000-02-29 23:59:58"
[ "$(cat "$file")" = "contents of $(basename "$file")" ] || fail "the contents changed"
if [ -n "${held:-}" ]; then
  mtime_is "$held" "2024-12-17 14:30:58" || fail "the file held before the drop was written"
fi
drive press "Exit"
await 150 sh -c "! kill -0 $app 2>/dev/null" || fail "the program did not end"
code=0
wait "$app" || code=$?
[ "$code" -eq 0 ] || fail "exit code $code, expected 0"
echo "PASS: wayland drop $scenario"
