# Sourced by xvfb.sh and xorg-two-monitors.sh: what both do around the server they start.
#   x_server_work_dir                  makes $work, removed with the server when the script ends
#   serve_display LIMIT HINT CMD...    runs CMD (which writes its display number to descriptor 3 once
#                                      it accepts clients), prints ":N", and waits for the server; HINT
#                                      says what to check when it does not start within LIMIT seconds

x_server_work_dir() {
  work=$(mktemp -d /tmp/pakto-x.XXXXXX)
  server=
  trap x_server_stop EXIT
  trap 'exit 0' TERM INT HUP
}

x_server_stop() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}

serve_display() {
  local limit=$1 hint=$2 number
  shift 2
  mkfifo "$work/display"
  "$@" 3>"$work/display" </dev/null >/dev/null 2>"$work/log" &
  server=$!
  if ! read -r -t "$limit" number <"$work/display" || [ -z "$number" ]; then
    echo "$1 did not start ($hint)" >&2
    cat "$work/log" >&2 || true
    exit 1
  fi
  echo ":$number"
  exec >/dev/null
  wait "$server"
}
