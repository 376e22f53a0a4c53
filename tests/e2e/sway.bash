# Sourced, after xsession.bash, by the scripts that drive the real program natively on Wayland
# under sway: its headless backend with the pixman renderer, no input devices, no Xwayland, no
# bar. sway refuses to run as root; as root it runs as the user quillon-e2e, made here when
# missing (a system user without home or login).

sway_user=quillon-e2e

# Adds the user. Tests started at once may race: useradd fails while another holds the lock on
# the user files, so it is tried again until the user is there.
sway_add_user() {
  local try
  for ((try = 0; try < 50; try++)); do
    id -u "$sway_user" >/dev/null 2>&1 && return 0
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      --user-group "$sway_user" >/dev/null 2>&1 || sleep 0.1
  done
  id -u "$sway_user" >/dev/null 2>&1
}

# swaymsg ARGS...: sway's IPC.
sway_msg() { swaymsg --socket "$SWAYSOCK" "$@"; }

# start_sway_session [CONFIG LINE...]: exports WAYLAND_DISPLAY (the absolute path of sway's
# socket), SWAYSOCK and XDG_RUNTIME_DIR (a folder of the test's own, not sway's: Qt wants one
# owned by its user); unsets DISPLAY. The lines are added to sway's configuration.
start_sway_session() {
  unset DISPLAY QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET SWAYSOCK
  local runtime="$work/sway-runtime" as=()
  mkdir -m 700 "$runtime"
  if [ "$(id -u)" -eq 0 ]; then
    sway_add_user || xsession_failed "no user $sway_user to run sway" /dev/null
    chown "$sway_user:" "$runtime"
    chmod o+x "$work"
    as=(setpriv --reuid="$sway_user" --regid="$sway_user" --clear-groups)
  fi
  {
    echo 'xwayland disable'
    echo 'output HEADLESS-1 resolution 1024x768'
    echo 'default_border normal'
    printf '%s\n' "$@"
    # Ready once its configuration has run.
    echo "exec printf '%s\\n' \"\$WAYLAND_DISPLAY\" \"\$SWAYSOCK\" >\"\$XDG_RUNTIME_DIR/ready\""
  } >"$work/sway.config"
  chmod 644 "$work/sway.config"
  HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman "${as[@]}" sway --config "$work/sway.config" >"$work/sway.stdout" \
    2>"$work/sway.stderr" &
  pids+=($!)
  await 300 test -s "$runtime/ready" || xsession_failed "sway did not start" "$work/sway.stderr"
  await 50 sh -c "[ \$(wc -l <'$runtime/ready') -eq 2 ]" ||
    xsession_failed "sway did not start" "$work/sway.stderr"
  WAYLAND_DISPLAY="$runtime/$(sed -n 1p "$runtime/ready")"
  SWAYSOCK=$(sed -n 2p "$runtime/ready")
  export WAYLAND_DISPLAY SWAYSOCK
  mkdir -p -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
}
