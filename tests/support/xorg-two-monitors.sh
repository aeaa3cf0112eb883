#!/usr/bin/env bash
# A desktop of two monitors of different sizes, for the tests that need one: Xvfb makes only one
# monitor, so this starts Xorg with Debian's dummy video driver, a 1280x800 primary monitor and a
# 1024x600 one to its right (top edges level), joined into one screen by Xinerama. As on a real
# desktop the pointer cannot leave the monitors: the corner of the bounding box below the smaller
# one, (2303, 799), cannot be reached. Xorg needs root for a configuration file of its own.
# Same contract as xvfb.sh: prints the display (":N") on its own line once the server accepts
# clients, and stays until it is told to end (TERM, INT, HUP) or the server dies.
#   xorg-two-monitors.sh
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/x-server-lib.sh"
x_server_work_dir

# monitor NUMBER WIDTH HEIGHT MODELINE: a dummy card, its monitor and its screen.
monitor() {
  cat <<SECTION
Section "Device"
  Identifier "card$1"
  Driver "dummy"
  VideoRam 16384
EndSection
Section "Monitor"
  Identifier "monitor$1"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "$2x$3" $4
EndSection
Section "Screen"
  Identifier "screen$1"
  Device "card$1"
  Monitor "monitor$1"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "$2x$3"
    Virtual $2 $3
  EndSubSection
EndSection
SECTION
}

{
  # No input devices of its own: the tests' input comes through XTEST, and a container has no
  # keyboard or VT to take.
  cat <<'FLAGS'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
  Option "Xinerama" "on"
EndSection
FLAGS
  monitor 0 1280 800 "83.50 1280 1352 1480 1680 800 803 809 831"
  monitor 1 1024 600 "49.00 1024 1072 1168 1312 600 603 613 624"
  cat <<'LAYOUT'
Section "ServerLayout"
  Identifier "two monitors"
  Screen 0 "screen0" 0 0
  Screen 1 "screen1" RightOf "screen0"
EndSection
LAYOUT
} >"$work/xorg.conf"
mkdir "$work/xorg.conf.d"

serve_display 20 "are xserver-xorg-core and xserver-xorg-video-dummy installed, and is this root?" \
  Xorg -displayfd 3 -config "$work/xorg.conf" -configdir "$work/xorg.conf.d" -logfile "$work/xorg.log" \
  -noreset -nolisten tcp -novtswitch -sharevts
