# shellcheck shell=bash disable=SC2154  # the variables named below are the caller's
# What both start-up benchmarks share (sourced): the setting their programs run in, so that what
# the machine has installed does not decide the result, and the pairs and rows. Needs $work (a
# folder of the benchmark's own), $here (bench/), $program and $file (ours and the file it
# shows), $min_pairs, $max_pairs and $block (how often the pairs are looked at).
#   bench_setting   nothing of the machine's desktop, Qt or fontconfig settings; an empty
#                   configuration folder; a fontconfig that knows the DejaVu fonts alone (a
#                   generated fonts.conf with a cache folder of its own), every family asked for
#                   that is not there falling back to DejaVu Sans, as the desktop's sans-serif
#   pairs, rows     ours against a peer in pairs, in alternating order, until the 95 %
#                   confidence interval of the median time ratio lies within +-3 % of it; the
#                   time, memory and processor time rows

bench_setting() {
  unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION KDE_FULL_SESSION \
    GNOME_DESKTOP_SESSION_ID FONTCONFIG_PATH FONTCONFIG_SYSROOT WAYLAND_DISPLAY
  local name
  while IFS= read -r name; do unset "$name"; done < <(compgen -e | grep '^QT_' || true)
  mkdir -m 700 "$work/config"
  export XDG_CONFIG_HOME=$work/config

  local dejavu=/usr/share/fonts/truetype/dejavu
  [ -f "$dejavu/DejaVuSans.ttf" ] || { echo "bench: no DejaVu fonts in $dejavu" >&2; exit 2; }
  mkdir "$work/fontcache"
  cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$dejavu</dir>
  <cachedir>$work/fontcache</cachedir>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
CONF
  export FONTCONFIG_FILE=$work/fonts.conf
}

column() { cut -d' ' -f"$1" "$2" | paste -sd' '; }
# "within" once the 95 % confidence interval of the median time ratio lies within +-3 % of it.
settled() {  # name
  LC_ALL=C awk -f "$here/row.awk" -v check=0.03 -v ours="$(column 1 "$work/$1.ours")" \
    -v peer="$(column 1 "$work/$1.peer")"
}

# Runs the pairs with MEASURE (a command that starts its arguments and prints "ms kB cpu-ms"),
# ours against PEER, into $work/NAME.ours and $work/NAME.peer, a line a pair; a pair where either
# side failed is dropped.
pairs() {  # name measure peer...
  local name=$1 measure=$2 i a b
  shift 2
  : >"$work/$name.ours"
  : >"$work/$name.peer"
  # The first starts read the programs from the disk and fill the font cache.
  "$measure" "$program" "$file" >/dev/null || true
  "$measure" "$@" >/dev/null || true
  for ((i = 1; i <= max_pairs; i++)); do
    if ((i % 2)); then
      a=$("$measure" "$program" "$file") && b=$("$measure" "$@") || continue
    else
      b=$("$measure" "$@") && a=$("$measure" "$program" "$file") || continue
    fi
    echo "$a" >>"$work/$name.ours"
    echo "$b" >>"$work/$name.peer"
    if ((i % block == 0 && i >= min_pairs)) && [ "$(settled "$name")" = within ]; then
      break
    fi
  done
}

# The rows of one series: time, memory and processor time against its peer, with the goals when
# the peer is the bare window.
rows() {  # name label time-goal memory-goal
  local ours=$work/$1.ours peer=$work/$1.peer
  row() {
    LC_ALL=C awk -f "$here/row.awk" -v interval=1 -v label="$1" -v unit="$2" -v goal="$3" \
      -v ours="$(column "$4" "$ours")" -v peer="$(column "$4" "$peer")"
  }
  row "time to first paint vs $2" ms "$3" 1
  row "peak memory vs $2" kB "$4" 2
  row "  processor time, all threads" ms "" 3
  [ "$(settled "$1")" = within ] ||
    echo "  the time's interval is wider than +-3 % after $max_pairs pairs: the machine is too busy"
}
