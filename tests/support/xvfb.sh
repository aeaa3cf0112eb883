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

source "$(dirname "${BASH_SOURCE[0]}")/x-server-lib.sh"
x_server_work_dir
# -noreset: a desktop always has clients of its own, so its server never resets under a session; one
# that resets whenever its last client leaves refuses the next test's connection for that moment, and
# lets go of the keys a killed client held, which a real desktop keeps down.
serve_display 10 "is the xvfb package installed?" Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset "$@"
