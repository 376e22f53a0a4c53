#!/usr/bin/env bash
# A failure in the steps of start-up before the application object exists ends the program with
# exit code 1 and one line on standard error, never with an abort (exit code 134).
#   start_failure.sh FAILING_START
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# The application step comes after the display check: the offscreen platform needs no display.
for step in locale application; do
  for failure in allocation error other; do
    case $failure in
      allocation) line='^quillon: cannot start: bad_alloc: std::bad_alloc$' ;;
      error) line='^quillon: cannot start: runtime_error: the platform threw$' ;;
      other) line='^quillon: cannot start: int$' ;;
    esac
    code=0
    QT_QPA_PLATFORM=offscreen "$program" "$step" "$failure" "$work/missing.txt" \
      >"$work/stdout" 2>"$work/stderr" || code=$?
    problem=
    if [ "$code" -ne 1 ]; then
      problem="exit code $code, expected 1"
    elif [ "$(wc -l <"$work/stderr")" -ne 1 ]; then
      problem="$(wc -l <"$work/stderr") lines on standard error, expected one"
    elif ! grep -q "$line" "$work/stderr"; then
      problem="the line does not match $line"
    elif [ -s "$work/stdout" ]; then
      problem="it wrote on standard output"
    fi
    if [ -n "$problem" ]; then
      echo "FAIL: $failure in the $step step: $problem" >&2
      sed 's/^/  stderr: /' "$work/stderr" >&2
      failed=1
    else
      echo "ok: $failure in the $step step: $(cat "$work/stderr")"
    fi
  done
done
exit "$failed"
