#!/usr/bin/env bash
# The batch as a user would script it by hand with xdotool, xclip and sleep: the same clicks, chords,
# pastes and fixed waits as the tool, one command per step.
#   by_hand.sh CONTACTS_FILE MESSAGES_FILE     (one contact / message per line; DISPLAY set)
set -euo pipefail
mapfile -t contacts <"$1"
mapfile -t messages <"$2"

pause() { sleep 0.1; }

# The pointer glides over 0.5 s in 25 steps of 20 ms, from wherever it is.
click_at() {
  local tx=$1 ty=$2 X Y SCREEN WINDOW i
  sleep 0.15
  eval "$(xdotool getmouselocation --shell)"
  for ((i = 1; i <= 25; i++)); do
    xdotool mousemove $((X + (tx - X) * i / 25)) $((Y + (ty - Y) * i / 25))
    sleep 0.02
  done
  xdotool click 1
  pause
}

# Ctrl held around KEY, 0.1 s between each key event.
chord_with_gaps() {
  xdotool keydown ctrl; sleep 0.1
  xdotool keydown "$1"; sleep 0.1
  xdotool keyup "$1"; sleep 0.1
  xdotool keyup ctrl
  pause
}

# xclip stays in the background to serve pastes until the next copy takes the clipboard over.
paste_text() {
  sleep 0.15
  printf %s "$1" | xclip -selection clipboard -i 2>/dev/null  # its last one dies with the X server
  chord_with_gaps v
}

for contact in "${contacts[@]}"; do
  sleep 0.15
  click_at 16 16
  sleep 0.15
  chord_with_gaps f
  paste_text "$contact"
  xdotool key Return
  pause
  for message in "${messages[@]}"; do
    sleep 0.15
    paste_text "$message"
    xdotool key ctrl+Return
    pause
  done
done
