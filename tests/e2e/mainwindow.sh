#!/usr/bin/env bash
# The main window end to end: the real program under its own Xvfb display with openbox, driven
# by real X input from xdotool; texts are read back through the clipboard (an edit field selects
# its text when it gains the focus by the keyboard, Ctrl+C copies it) and dates from the file.
# Every wait is for a condition, with a deadline: the window of a program has caught up with the
# input sent to it (caught_up) before the script looks at what the input did.
#   mainwindow.sh PROGRAM DRAGSOURCE PING SCENARIO
set -euo pipefail
program=$1
dragsource=$2
ping=$3
scenario=$4
# shellcheck source=tests/e2e/xsession.bash
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xsession.bash"

fail() {
  echo "FAIL: $scenario: $*" >&2
  # What the screen showed, beside the test's working folder, to see what went wrong.
  if [ -n "${DISPLAY:-}" ]; then
    import -window root "$PWD/mainwindow-$scenario-failure.png" 2>/dev/null &&
      echo "the screen: $PWD/mainwindow-$scenario-failure.png" >&2
  fi
  local log
  for log in "$work"/*.stderr; do
    if [ -s "$log" ]; then
      echo "--- $(basename "$log"):" >&2
      cat "$log" >&2
    fi
  done
  exit 1
}

# start_copy NAME [ARGUMENT...]: starts the program; its pid goes into the variable NAME.
start_copy() {
  local name=$1
  shift
  "$program" "$@" >"$work/$name.stdout" 2>"$work/$name.stderr" &
  pids+=($!)
  printf -v "$name" '%s' "$!"
}

# The visible windows of a process whose title is exactly $2 (xdotool's own match ignores case:
# the error box is "quillon", the main window "Quillon").
windows_titled() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$2" ] && echo "$id"
  done
  return 0
}

has_window_titled() { [ -n "$(windows_titled "$1" "$2")" ]; }
has_no_window_titled() { ! has_window_titled "$1" "$2"; }
has_no_box() { has_no_window_titled "$1" quillon; }

# No window titled "quillon" of process $1, mapped or not yet: a box that a handler has just shown
# may still wait for the window manager to map it.
has_no_box_at_all() {
  local id
  for id in $(xdotool search --all --pid "$1" --name '^quillon$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = quillon ] && return 1
  done
  return 0
}

# await_window PID TITLE: sets window to the process's visible window of that title.
await_window() {
  await 150 has_window_titled "$1" "$2" || fail "no window \"$2\" of process $1 appeared"
  window=$(windows_titled "$1" "$2" | head -n1)
}

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Asks the window manager to activate the window, again now and then, until it is active. (The
# --sync options of xdotool wait without end when the event they wait for never comes.)
activate() {
  local try
  for ((try = 0; try < 10; try++)); do
    xdotool windowactivate "$1" >/dev/null 2>&1 || xdotool windowfocus "$1" >/dev/null 2>&1 || true
    if await 10 is_active "$1"; then
      # The window manager has made it active; the program takes the focus in.
      caught_up "$1" || fail "window $1 does not answer"
      return 0
    fi
  done
  fail "window $1 did not become active"
}

# The main window of process $1 comes up without a box; sets main.
await_main_window() {
  await_window "$1" Quillon
  main=$window
  activate "$main"
}

# Fails when process $1, once its main window has caught up with the input sent so far, shows a
# window titled "quillon" (the error box).
expect_no_box() {
  local window
  window=$(windows_titled "$1" Quillon | head -n1)
  [ -n "$window" ] || fail "process $1 has no main window"
  caught_up "$window" || fail "the main window of process $1 does not answer"
  has_no_box_at_all "$1" || fail "an error box appeared"
}

# Presses Ctrl+C and sets copied to what the clipboard then holds. A sentinel is put into the
# clipboard first, by an xclip that serves it until Qt takes the clipboard over.
clipboard_copy() {
  printf 'nothing copied' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
  pids+=($!)
  await 20 sh -c '[ "$(xclip -selection clipboard -o 2>/dev/null)" = "nothing copied" ]' || true
  xdotool key ctrl+c
  local i
  for ((i = 0; i < 100; i++)); do
    copied=$(xclip -selection clipboard -o 2>/dev/null; printf x)
    copied=${copied%x}
    [ "$copied" != "nothing copied" ] && return 0
    sleep 0.1
  done
}

# expect_copied EXPECTED WHAT: Ctrl+C on the focused field copies exactly EXPECTED.
expect_copied() {
  clipboard_copy
  [ "$copied" = "$1" ] || fail "$2: copied \"$copied\", expected \"$1\""
}

# expect_box PID: the error box of the process comes up (its text is checked by the in-process
# tests); Enter answers it.
expect_box() {
  await_window "$1" quillon
  local box=$window
  activate "$box"
  xdotool key Return
  await 50 has_no_box "$1" || fail "the error box did not close"
}

# expect_exit PID: the process ends with exit code 0.
expect_exit() {
  await 150 sh -c "! kill -0 $1 2>/dev/null" || fail "the program did not end"
  local code=0
  wait "$1" || code=$?
  [ "$code" -eq 0 ] || fail "exit code $code, expected 0"
}

# The last-write time of a file in local time, and the access time in seconds.
mtime_of() { date -d "@$(stat -c %Y "$1")" '+%Y-%m-%d %H:%M:%S'; }
atime_of() { stat -c %X "$1"; }

# make_file NAME "YYYY-MM-DD HH:MM:SS": a file with that local last-write time and a fixed access
# time; prints its path.
make_file() {
  local path="$work/$1"
  printf 'contents of %s\n' "$1" >"$path"
  touch -m -d "$2" "$path"
  touch -a -d '2020-09-13 12:26:40' "$path"
  printf '%s' "$path"
}

# client_of WINDOW: sets cx cy cw ch to the window's client area on the screen, as xwininfo
# gives it.
client_of() {
  local geometry
  geometry=$(xwininfo -id "$1" 2>/dev/null | awk -F: '/Absolute upper-left X/ {print "cx=" $2 + 0}
    /Absolute upper-left Y/ {print "cy=" $2 + 0} /Width/ {print "cw=" $2 + 0}
    /Height/ {print "ch=" $2 + 0}') || return 1
  [ -n "$geometry" ] || return 1
  eval "$geometry"
}

# frame_of WINDOW: sets fx fy fw fh to the window's frame on the screen, title bar and borders
# included: its client area widened by the extents that the window manager reports in
# _NET_FRAME_EXTENTS (left, right, top, bottom). Fails while the window is unframed.
frame_of() {
  local extents el er et eb cx cy cw ch
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p')
  [ -n "$extents" ] || return 1
  IFS=', ' read -r el er et eb <<<"$extents"
  client_of "$1" || return 1
  fx=$((cx - el)) fy=$((cy - et)) fw=$((cw + el + er)) fh=$((ch + et + eb))
}

# client_at WINDOW X Y: the window's client area has its top-left corner at X, Y.
client_at() { client_of "$1" && [ "$cx" -eq "$2" ] && [ "$cy" -eq "$3" ]; }

# move_to WINDOW X Y: asks the window manager to put the window's client area at X, Y (openbox
# keeps a program's window where it is asked to be) and waits until it is there: until then the
# window shows where it was.
move_to() {
  local cx='' cy='' cw ch
  xdotool windowmove "$1" "$2" "$3" >/dev/null 2>&1 || true
  await 150 client_at "$1" "$2" "$3" || fail "window $1 is at ${cx:-?},${cy:-?}, not moved to $2,$3"
}

# near A B: A and B lie at most 2 pixels apart.
near() { [ "$1" -ge $(($2 - 2)) ] && [ "$1" -le $(($2 + 2)) ]; }

# is_centred WINDOW: its frame is centred on the 1024 x 768 screen of the session.
is_centred() {
  frame_of "$1" && near "$fx" $(((1024 - fw) / 2)) && near "$fy" $(((768 - fh) / 2))
}

# is_moved_from WINDOW X Y: its frame's top-left corner has left X, Y.
is_moved_from() { frame_of "$1" && ! { near "$fx" "$2" && near "$fy" "$3"; }; }

# frame_at WINDOW X Y: its frame's top-left corner is at X, Y.
frame_at() { frame_of "$1" && near "$fx" "$2" && near "$fy" "$3"; }

# drag_onto TARGET_WINDOW [--offer=ACTION,...] FILE...: a second process drags the files onto the
# window with real pointer motion over XDND, offering the actions given (the first proposed; copy
# and link by default), while the keys named in drag_keys ("shift") are held; sets dropped_as to
# the action that the drag source got back: 0 refused, 1 copy, 2 move, 4 link.
drag_keys=
drag_onto() {
  local target=$1
  shift
  "$dragsource" "$@" >"$work/dragsource.stdout" 2>"$work/dragsource.stderr" &
  local source_pid=$!
  pids+=("$source_pid")
  await_window "$source_pid" dragsource
  local source=$window cx cy cw ch
  # Apart from each other, so that the pointer passes from one to the other.
  move_to "$source" 0 0
  move_to "$target" 400 300
  client_of "$target" || fail "window $target is gone"
  local to_x=$((cx + cw / 2)) to_y=$((cy + 40))
  # drop_at="X Y": the drop lands there in the layout's pixels (the window designed as 396 x 182),
  # scaled to the client area as it is on the screen; else above the fields.
  if [ -n "${drop_at:-}" ]; then
    local at_x at_y
    read -r at_x at_y <<<"$drop_at"
    to_x=$((cx + at_x * cw / 396)) to_y=$((cy + at_y * ch / 182))
  fi
  client_of "$source" || fail "the drag source's window is gone"
  local from_x=$((cx + cw / 2)) from_y=$((cy + ch / 2))
  xdotool mousemove "$from_x" "$from_y"
  caught_up "$source" || fail "the drag source does not answer"
  xdotool mousedown 1
  # A press on a window goes to openbox first (a click focuses and raises the window), and the X
  # server holds back the pointer's input until openbox passes it on: a ping comes through before
  # it, and motion sent meanwhile would reach the source at once with the release.
  await 150 grep -q '^pressed$' "$work/dragsource.stdout" || fail "the drag source got no press"
  local key
  for key in $drag_keys; do
    xdotool keydown "$key"
  done
  # Each step once the source has handled the one before.
  local step
  for ((step = 1; step <= 20; step++)); do
    xdotool mousemove "$((from_x + (to_x - from_x) * step / 20))" \
      "$((from_y + (to_y - from_y) * step / 20))"
    caught_up "$source" || fail "the drag source does not answer"
  done
  # Released once the window's answer, to take the drop or not, has reached the source: a release
  # before any answer cancels the drag. A window answers the same all over, so the first will do.
  caught_up "$target" || fail "the window does not answer"
  await 150 grep -q "^answer $target " "$work/dragsource.stdout" ||
    fail "the window did not answer the drag"
  xdotool mouseup 1
  for key in $drag_keys; do
    xdotool keyup "$key"
  done
  await 50 grep -q '^drag' "$work/dragsource.stdout" || fail "the drag did not end"
  dropped_as=$(sed -n 's/^drag //p' "$work/dragsource.stdout")
  # The source stays until the end: the window may still be fetching the dropped data from it.
  return 0
}

# drag_files TARGET_WINDOW FILE...: drag_onto with copy and link offered; the window takes them.
drag_files() {
  drag_onto "$@"
  [ "$dropped_as" != 0 ] || fail "the window refused the drop"
}

# Focus moves by Tab from Edit3 (the first tab stop) through Edit4, the three buttons, Edit1,
# Edit2; "tab_to N" from Edit3 presses Tab N times.
tab_to() {
  local i
  for ((i = 0; i < $1; i++)); do
    xdotool key Tab
  done
}

# expect_fields DATE TIME ORIGINAL_DATE ORIGINAL_TIME, with the focus on Edit3; leaves it there.
expect_fields() {
  expect_copied "$1" "Edit3"
  tab_to 1
  expect_copied "$2" "Edit4"
  tab_to 4
  expect_copied "$3" "Edit1"
  tab_to 1
  expect_copied "$4" "Edit2"
  tab_to 1
}

# type_stamp DATE TIME with the focus on Edit3 (its text selected), then Alt+G; returns once the
# main window has handled it (the write done, or the beep given).
type_stamp() {
  xdotool type --delay 20 "$1"
  xdotool key Tab
  xdotool type --delay 20 "$2"
  xdotool key shift+Tab
  xdotool key alt+g
  caught_up "$main" || fail "the main window does not answer"
}

start_x_session
case $scenario in
  write-de | write-en)
    if [ "$scenario" = write-de ]; then
      export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
      shown=("17.12.2024 " "14:30:58") typed=("29.02.2000" "23:59:59")
    else
      export TZ=America/New_York LC_ALL=en_US.UTF-8
      shown=("12/17/2024 " "2:30:58 PM") typed=("2/29/2000" "11:59:59 PM")
    fi
    file=$(make_file "stamp $scenario.txt" '2024-12-17 14:30:59')
    atime=$(atime_of "$file")
    start_copy app "$file"
    await_main_window "$app"
    expect_no_box "$app"
    expect_fields "${shown[0]}" "${shown[1]}" "${shown[0]}" "${shown[1]}"
    type_stamp "${typed[0]}" "${typed[1]}"
    [ "$(mtime_of "$file")" = "2000-02-29 23:59:58" ] ||
      fail "last-write time $(mtime_of "$file"), expected 2000-02-29 23:59:58"
    [ "$(stat -c %y "$file")" = "$(date -d '2000-02-29 23:59:58' '+%Y-%m-%d %H:%M:%S.000000000 %z')" ] ||
      fail "not a whole second: $(stat -c %y "$file")"
    [ "$(atime_of "$file")" = "$atime" ] || fail "the access time changed"
    [ "$(cat "$file")" = "contents of stamp $scenario.txt" ] || fail "the contents changed"
    expect_no_box "$app"
    # The original pair still shows the stamp as it was loaded.
    expect_fields "${typed[0]}" "${typed[1]}" "${shown[0]}" "${shown[1]}"
    xdotool key Escape
    expect_exit "$app"
    ;;
  non-utf8-name)
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    file=$(make_file $'caf\xe9.txt' '2024-12-17 14:30:58')
    start_copy app "$file"
    await_main_window "$app"
    expect_no_box "$app"
    expect_copied "17.12.2024 " "Edit3"
    type_stamp "01.01.1990" "14:30:58"
    [ "$(mtime_of "$file")" = "1990-01-01 14:30:58" ] || fail "last-write time $(mtime_of "$file")"
    xdotool key Escape
    expect_exit "$app"
    ;;
  refused-edits)
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    file=$(make_file "a.txt" '2024-12-17 14:30:58')
    start_copy app "$file"
    await_main_window "$app"
    for pair in "gestern|14:30:58" "17.12.2024|25:61:00" "31.12.1979|23:59:58" "01.01.2100|00:00:00"; do
      type_stamp "${pair%|*}" "${pair#*|}"
      [ "$(mtime_of "$file")" = "2024-12-17 14:30:58" ] || fail "\"$pair\" changed the file's time"
      has_no_box_at_all "$app" || fail "\"$pair\" brought up the error box"
      [ "$(xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -eq 1 ] ||
        fail "\"$pair\" brought up a window"
      expect_copied "${pair%|*}" "Edit3 after \"$pair\""
    done
    # X11 has a bell of its own: the beeps rang it, not the desktop's bell sound.
    grep -q libcanberra "/proc/$app/maps" && fail "a beep on X11 loaded libcanberra"
    xdotool key Escape
    expect_exit "$app"
    ;;
  no-file | missing-file | folder | read-only-file)
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    good=$(make_file "good.txt" '2011-11-11 11:11:10')
    case $scenario in
      no-file) start_copy app ;;
      missing-file) start_copy app "$work/missing.txt" ;;
      folder) mkdir "$work/folder" && start_copy app "$work/folder" ;;
      read-only-file)
        ro=$(make_file "ro.txt" '2024-12-17 14:30:58')
        chmod 0444 "$ro"
        start_copy app "$ro"
        ;;
    esac
    if [ "$scenario" = no-file ]; then
      await_main_window "$app"
      expect_no_box "$app"
    else
      expect_box "$app"
      await_main_window "$app"
    fi
    expect_fields "******" "******" "######" "######"
    xdotool key alt+g
    expect_no_box "$app"
    # After the box the window works on: a drop loads a file.
    drag_files "$main" "$good"
    expect_no_box "$app"
    activate "$main"
    tab_to 7
    expect_copied "11.11.2011 " "Edit3 after the drop"
    xdotool key Escape
    expect_exit "$app"
    ;;
  drop-two)
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    first=$(make_file "first file.txt" '2001-01-01 01:01:02')
    second=$(make_file "second.txt" '2002-02-02 02:02:02')
    start_copy app
    await_main_window "$app"
    app_main=$main
    drag_files "$app_main" "$first" "$second"
    expect_no_box "$app"
    activate "$app_main"
    tab_to 7
    expect_fields "01.01.2001 " "01:01:02" "01.01.2001 " "01:01:02"
    # Only the first is held: a second copy loads the second file.
    start_copy other "$second"
    await_main_window "$other"
    expect_no_box "$other"
    expect_copied "02.02.2002 " "Edit3 of the second copy"
    xdotool key Escape
    expect_exit "$other"
    activate "$app_main"
    xdotool key Escape
    expect_exit "$app"
    ;;
  drop-as-copy)
    # A drag that proposes a move, by the source's own choice or with Shift held (as a user moves
    # files in a file manager), is answered as a copy, or as a link where no copy is offered; one
    # that offers nothing but a move is refused. The drag source removes its files when a drag
    # ends as a move.
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    first=$(make_file "first.txt" '2001-01-01 01:01:02')
    second=$(make_file "second.txt" '2002-02-02 02:02:02')
    third=$(make_file "third.txt" '2003-03-03 03:03:04')
    start_copy app
    await_main_window "$app"
    app_main=$main
    for drag_keys in "" shift; do
      # offer | file | the answer | the date and time shown after it
      for row in "move,copy,link|$first|1|01.01.2001 |01:01:02" \
        "move,link|$second|4|02.02.2002 |02:02:02" "move|$third|0|02.02.2002 |02:02:02"; do
        IFS='|' read -r offer file answer date time <<<"$row"
        drag_onto "$app_main" "--offer=$offer" "$file"
        [ "$dropped_as" = "$answer" ] ||
          fail "a drag offering $offer, keys held: \"$drag_keys\", ended as $dropped_as, expected $answer"
        # The window loads a drop once the drag has ended, and refuses a file that another
        # process has open: the file is only looked at until the fields show it, and read after.
        [ -f "$file" ] || fail "$(basename "$file") is gone after a drag offering $offer"
        expect_no_box "$app"
        activate "$app_main"
        tab_to 7
        expect_fields "$date" "$time" "$date" "$time"
        [ "$(cat "$file" 2>/dev/null)" = "contents of $(basename "$file")" ] ||
          fail "$(basename "$file") has lost its contents after a drag offering $offer"
      done
    done
    xdotool key Escape
    expect_exit "$app"
    ;;
  drop-on-edit)
    # A drop onto a field loads the file, as anywhere on the window; the field pastes nothing.
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    first=$(make_file "first.txt" '2024-12-17 14:30:58')
    dropped=$(make_file "dropped.txt" '2011-11-11 11:11:10')
    start_copy app "$first"
    await_main_window "$app"
    expect_no_box "$app"
    drop_at="156 106" drag_files "$main" "$dropped"
    expect_no_box "$app"
    activate "$main"
    tab_to 7
    expect_fields "11.11.2011 " "11:11:10" "11.11.2011 " "11:11:10"
    xdotool key Escape
    expect_exit "$app"
    ;;
  second-copy)
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    file=$(make_file "held.txt" '2024-12-17 14:30:58')
    start_copy first "$file"
    await_main_window "$first"
    first_main=$main
    start_copy second "$file"
    expect_box "$second"
    await_main_window "$second"
    second_main=$main
    expect_copied "******" "Edit3 of the second copy"
    activate "$first_main"
    xdotool key Escape
    expect_exit "$first"
    activate "$second_main"
    drag_files "$second_main" "$file"
    expect_no_box "$second"
    activate "$second_main"
    tab_to 7
    expect_copied "17.12.2024 " "Edit3 of the second copy after the drop"
    xdotool key Escape
    expect_exit "$second"
    ;;
  close-esc | close-box | close-exit)
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    file=$(make_file "a.txt" '2024-12-17 14:30:58')
    start_copy app "$file"
    await_main_window "$app"
    case $scenario in
      close-esc) xdotool key Escape ;;
      close-exit)
        # Tab to "&Exit" and press it with Space, then again by Alt+E in the next copy.
        tab_to 3
        xdotool key space
        ;;
      close-box)
        # The close box sits at the right end of openbox's title bar, above the client area.
        client_of "$main" || fail "the main window is gone"
        xdotool mousemove --sync $((cx + cw - 8)) $((cy - 10))
        xdotool click 1
        ;;
    esac
    expect_exit "$app"
    # The file is free again: another copy loads it without a box.
    start_copy again "$file"
    await_main_window "$again"
    expect_no_box "$again"
    expect_copied "17.12.2024 " "Edit3 of the next copy"
    xdotool key alt+e
    expect_exit "$again"
    ;;
  qt-option-names)
    # Qt never sees the arguments: a file named like one of Qt's options is loaded, and the
    # argument after it is not taken away.
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    cd "$work"
    for name in -reverse -style -platform -geometry; do
      make_file "$name" '2024-12-17 14:30:58' >/dev/null
    done
    for arguments in "-reverse" "-style f.txt" "-platform f.txt" "-geometry 10x10+0+0"; do
      read -ra words <<<"$arguments"
      start_copy app "${words[@]}"
      await_main_window "$app"
      expect_no_box "$app"
      expect_copied "17.12.2024 " "Edit3 of \"quillon $arguments\""
      xdotool key Escape
      expect_exit "$app"
    done
    ;;
  double-dash)
    # "--" alone names no file; after "--" even "--help" is a file.
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    cd "$work"
    make_file "--help" '2024-12-17 14:30:58' >/dev/null
    start_copy app --
    await_main_window "$app"
    expect_no_box "$app"
    expect_copied "******" "Edit3 of \"quillon --\""
    xdotool key Escape
    expect_exit "$app"
    start_copy app -- --help
    await_main_window "$app"
    expect_no_box "$app"
    expect_copied "17.12.2024 " "Edit3 of \"quillon -- --help\""
    [ ! -s "$work/app.stdout" ] || fail "\"quillon -- --help\" printed: $(cat "$work/app.stdout")"
    xdotool key Escape
    expect_exit "$app"
    ;;
  info-box)
    # The Info box under a real window manager: centred on the screen, frame included, at its
    # first showing; a fixed-size dialog, transient for the main window, asking for neither
    # minimise nor maximise; later showings keep where the user left it.
    start_copy app
    await_main_window "$app"
    # The main window's place is the window manager's choice; the box's is its own.
    ! xprop -id "$main" WM_NORMAL_HINTS | grep -q 'specified location' ||
      fail "the main window asks for a place: $(xprop -id "$main" WM_NORMAL_HINTS)"
    xdotool key alt+i
    await_window "$app" Info
    box=$window
    # The box is framed, and then placed once the frame is known: wait for that place.
    await 50 is_centred "$box" ||
      fail "the box's frame is at $fx,$fy, size ${fw}x$fh; centred is $(((1024 - fw) / 2)),$(((768 - fh) / 2))"
    # No icon in the box's caption: its window names none, while the main window has the
    # program's (every window would take the application's).
    icon=$(xprop -id "$main" _NET_WM_ICON)
    [[ $icon == *"Icon ("* ]] || fail "the main window has no icon: ${icon:0:60}"
    icon=$(xprop -id "$box" _NET_WM_ICON)
    [ "$icon" = "_NET_WM_ICON:  not found." ] || fail "the box has an icon: ${icon:0:60}"
    xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG ||
      fail "the box is no dialog: $(xprop -id "$box" _NET_WM_WINDOW_TYPE)"
    transient=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    [ -n "$transient" ] && [ $((transient)) -eq $((main)) ] ||
      fail "the box is transient for \"$transient\", not for the main window $main"
    hints=$(xprop -id "$box" WM_NORMAL_HINTS)
    min=$(sed -n 's/.*program specified minimum size: //p' <<<"$hints")
    max=$(sed -n 's/.*program specified maximum size: //p' <<<"$hints")
    [ -n "$min" ] && [ "$min" = "$max" ] || fail "the box can be resized: $hints"
    # Motif hints: flags, functions, decorations. Neither "all" (bit 0) nor minimise (functions
    # 0x08, decorations 0x20) nor maximise (functions 0x10, decorations 0x40).
    read -r _ functions decorations _ < <(xprop -id "$box" _MOTIF_WM_HINTS |
      sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p' | tr -d ',')
    [ -n "$decorations" ] || fail "the box has no Motif hints"
    (((functions & 0x19) == 0 && (decorations & 0x61) == 0)) ||
      fail "the box's hints ask for minimise or maximise: functions $functions, decorations $decorations"
    # Moved by the user, closed, shown again: where it was left.
    xdotool windowmove "$box" 100 120
    await 50 is_moved_from "$box" "$fx" "$fy" || fail "the box did not move"
    moved_x=$fx moved_y=$fy
    echo "centred, then moved to $moved_x,$moved_y"
    activate "$box"
    xdotool key Return
    await 50 has_no_window_titled "$app" Info || fail "Enter did not close the box"
    activate "$main"
    xdotool key alt+i
    await_window "$app" Info
    box=$window
    await 50 frame_at "$box" "$moved_x" "$moved_y" ||
      fail "shown again at $fx,$fy, left at $moved_x,$moved_y"
    activate "$box"
    xdotool key Return
    activate "$main"
    xdotool key Escape
    expect_exit "$app"
    ;;
  write-bindfs | write-exfat | write-dropped)
    # On FUSE file systems: the time written lands and the access time and contents stay, also
    # after an unmount and mount; where the file system keeps no change of times, "Get it!"
    # rings the bell and changes nothing.
    export TZ=Europe/Berlin LC_ALL=de_DE.UTF-8
    # shellcheck source=tests/e2e/mounts.bash
    source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/mounts.bash"
    case $scenario in
      write-bindfs) mount_bindfs ;;
      write-exfat) mount_exfat ;;
      write-dropped) mount_droptimes "${QUILLON_DROPTIMES:-}" ;;
    esac
    file="$mounted/file"
    if [ "$scenario" != write-dropped ]; then
      printf 'contents of file\n' >"$file"
      # Both times at once: these file systems drop a change of one alone (touch -m, touch -a).
      touch -d '2024-12-17 14:30:59' "$file"
      remount
    fi
    [ "$(mtime_of "$file")" = "2024-12-17 14:30:59" ] || fail "the file's time was not set up"
    atime=$(stat -c %x "$file")
    # The bell as the display hears it; "quillon_bell mark" rings a mark after what is awaited.
    "${QUILLON_BELL:?the test sets QUILLON_BELL to the quillon_bell helper}" >"$work/bell.stdout" \
      2>"$work/bell.stderr" &
    pids+=($!)
    await 100 grep -q '^ready$' "$work/bell.stdout" || fail "the bell listener did not start"
    bells_so_far() {
      "$QUILLON_BELL" mark || fail "the mark could not be rung"
      await 50 grep -q '^mark$' "$work/bell.stdout" || fail "the mark was not heard"
      grep -c '^bell$' "$work/bell.stdout" || true
    }
    start_copy app "$file"
    await_main_window "$app"
    expect_no_box "$app"
    expect_fields "17.12.2024 " "14:30:58" "17.12.2024 " "14:30:58"
    type_stamp "29.02.2000" "23:59:59"
    expect_no_box "$app"
    bells=$(bells_so_far)
    if [ "$scenario" = write-dropped ]; then
      [ "$bells" -eq 1 ] || fail "$bells bells for a write that did not land, expected 1"
      wanted="2024-12-17 14:30:59"
      expect_fields "29.02.2000" "23:59:59" "17.12.2024 " "14:30:58"
    else
      [ "$bells" -eq 0 ] || fail "$bells bells for a write that landed"
      wanted="2000-02-29 23:59:58"
    fi
    [ "$(mtime_of "$file")" = "$wanted" ] ||
      fail "last-write time $(mtime_of "$file"), expected $wanted"
    [ "$(stat -c %x "$file")" = "$atime" ] || fail "the access time $atime became $(stat -c %x "$file")"
    xdotool key Escape
    expect_exit "$app"
    if [ "$scenario" != write-dropped ]; then
      remount
      [ "$(mtime_of "$file")" = "$wanted" ] ||
        fail "after a new mount the last-write time is $(mtime_of "$file"), expected $wanted"
      [ "$(stat -c %x "$file")" = "$atime" ] ||
        fail "after a new mount the access time $atime is $(stat -c %x "$file")"
    fi
    # Read last: reading moves the access time.
    [ "$(cat "$file")" = "contents of file" ] || fail "the contents changed"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "PASS: $scenario"
