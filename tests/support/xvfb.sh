#!/usr/bin/env bash
# An X server of the caller's own: starts Xvfb, which picks a free display number itself and writes it,
# then a newline, to the descriptor given by -displayfd once it accepts clients. That line is the one
# sign of readiness; this prints the display (":N") on its own line as soon as it comes, closes its
# output, and stays until it is told to end (TERM, INT, HUP) or the server dies. Ending this stops the
# server. Every test and script that needs an X server starts it through here.
#   xvfb.sh [--screen WxHxD] [XVFB ARGUMENTS...]      (default screen 1280x800x24)
set -euo pipefail
screen=1280x800x24
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi

work=$(mktemp -d /tmp/pakto-xvfb.XXXXXX)
server=
stop() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 0' TERM INT HUP

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$work/display" </dev/null >/dev/null 2>"$work/log" &
server=$!
if ! read -r -t 10 number <"$work/display" || [ -z "$number" ]; then
  echo "Xvfb did not start (is the xvfb package installed?)" >&2
  cat "$work/log" >&2
  exit 1
fi
echo ":$number"
exec >/dev/null
wait "$server"
