#!/usr/bin/env bash
# A fresh Wine prefix, made the one way every Windows test and the Windows benchmark make it.
#   wine-prefix.sh create DIR   makes the prefix in the empty folder DIR on the X server of DISPLAY and
#                               prints what every program run in it needs, one NAME=VALUE a line
#   wine-prefix.sh remove DIR   ends every program of the prefix and removes DIR
set -euo pipefail
command=${1:?usage: wine-prefix.sh create|remove DIR}
export WINEPREFIX=${2:?usage: wine-prefix.sh create|remove DIR}

case $command in
create)
  export WINEARCH=win64 WINEDEBUG=-all
  # Mono and Gecko would be offered for download on first start; nothing is downloaded here.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  : "${DISPLAY:?the prefix is made on an X server: set DISPLAY}"
  # A persistent server keeps the prefix's system processes that wineboot starts for every program
  # after it. Their output goes to /dev/null, so none of them holds the caller's pipes open (CTest
  # would wait for those to close).
  wineserver -p </dev/null >/dev/null 2>&1
  wineboot -i </dev/null >/dev/null 2>&1
  for name in WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES; do echo "$name=${!name}"; done
  ;;
remove)
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  ;;
*)
  echo "usage: wine-prefix.sh create|remove DIR" >&2
  exit 2
  ;;
esac
