# Sourced by the scripts that start programs on an Xvfb of their own (the benchmark's runner, the
# guide's pictures): a work folder and the programs started, all gone when the script ends.
#   script_session                 makes $work and the list $started, whose processes are ended, and
#                                  $work removed, when the script exits
#   start_xvfb [XVFB.SH ARGUMENTS] starts an X server through xvfb.sh and exports its DISPLAY

script_session_helpers=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

script_session() {
  work=$(mktemp -d /tmp/pakto-session.XXXXXX)
  started=()
  trap script_session_end EXIT
}

script_session_end() {
  local pid
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}

# The X server of every test and script, through its one helper.
start_xvfb() {
  coproc XVFB { exec "$script_session_helpers/xvfb.sh" "$@"; }
  started+=("$XVFB_PID")
  read -r -t 20 DISPLAY <&"${XVFB[0]}" || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY
}
