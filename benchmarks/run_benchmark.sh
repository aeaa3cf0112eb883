#!/usr/bin/env bash
# Runs the benchmark of a batch of N contacts x M messages (default 5 x 3), each platform on an Xvfb of
# its own, checks every stand-in transcript and prints the figures.
#   run_benchmark.sh x11 PAKTO_BENCHMARK PAKTO_STANDIN [N M]
#       the tool's own window (pakto-benchmark) into the stand-in client, then the same choreography
#       as a hand-written xdotool script (by_hand.sh) into a fresh stand-in, then the tool again into
#       a slow stand-in, busy $SLOW_OPEN_MS ms (default 1000) each time it opens a chat, and into a busy
#       one, busy $BUSY_AFTER_SEND_MS ms (default 2500) after each send, whose search shows its hit
#       $SEARCH_DELAY_MS ms (default 150) late; between, the stops by Esc, the box after a stop and the
#       size row
#   run_benchmark.sh windows PAKTO_WINDOWS_BENCHMARK ZIP WINDOWS_BUILD [N M]
#       pakto.exe from the zip in a fresh Wine prefix into the Win32 stand-in
#   run_benchmark.sh all PAKTO_BENCHMARK PAKTO_STANDIN PAKTO_WINDOWS_BENCHMARK ZIP WINDOWS_BUILD [N M]
#       both, one after the other, and one table of the two
# Exits 1 when a run failed or a transcript is wrong.
set -euo pipefail
mode=$1
shift
case $mode in
x11) benchmark=$1 standin=$2; shift 2 ;;
windows) windows_benchmark=$1 zip=$2 windows_build=$3; shift 3 ;;
all) benchmark=$1 standin=$2 windows_benchmark=$3 zip=$4 windows_build=$5; shift 5 ;;
*) echo "usage: run_benchmark.sh x11|windows|all ..." >&2; exit 2 ;;
esac
contacts=${1:-5} messages=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../tests/support/script-session-lib.sh"
script_session

write_texts() {
  local i
  for ((i = 1; i <= contacts; i++)); do printf '联系人%02d\n' "$i"; done >"$work/contacts.txt"
  for ((i = 1; i <= messages; i++)); do printf '第%d条：明天上午十点开会，请准时参加。\n' "$i"; done \
    >"$work/messages.txt"
}

standin_pid=
# start_standin TRANSCRIPT [STAND-IN OPTIONS...]
start_standin() {
  "$standin" --transcript "$@" >>"$work/standin.log" 2>&1 &
  standin_pid=$!
  started+=("$standin_pid")
  timeout 10 xdotool search --sync --onlyvisible --class pakto-standin >/dev/null
  sleep 0.5  # the stand-in fits itself to the left half once shown
}

stop_standin() {
  kill "$standin_pid"
  wait "$standin_pid" 2>/dev/null || true
}

# Both runs start with the pointer at the same place, so both glide the same way.
park_pointer() { xdotool mousemove 320 400; }

field() { awk -F': ' -v key="$1" '$1 == key { print $2; exit }' "$2"; }

status=0
check_transcript() {
  "$benchmark" check "$1" "$work/contacts.txt" "$work/messages.txt" | tee -a "$2" || status=1
}

wait_sum=  # the sum of the batch's fixed waits, as the tool plans it; the X11 runs read it
slow_open_ms=${SLOW_OPEN_MS:-1000}

# The tool into a client busy on every open, which holds each first paste of a chat in its queue: the
# wall time against the waits plus the client's own delays shows what waiting for its reads costs.
run_slow_client() {
  echo "== slow client: the stand-in busy $slow_open_ms ms on every open, $contacts contacts x $messages messages"
  start_standin "$work/slow.jsonl" --slow-open "$slow_open_ms"
  park_pointer
  "$benchmark" batch "$work/contacts.txt" "$work/messages.txt" >"$work/slow.out" || status=1
  stop_standin
  # Only whether every text arrived right: the gaps between replies are the client's, not the tool's.
  check_transcript "$work/slow.jsonl" "$work/slow.check" >/dev/null
  grep -m1 '^transcript: ' "$work/slow.check"
  local wall
  wall=$(field "wall time" "$work/slow.out" | cut -d' ' -f1)
  awk -v w="$wall" -v s="$wait_sum" -v n="$contacts" -v d="$slow_open_ms" 'BEGIN {
    c = s + n * d / 1000
    printf "wall time: %.3f s; sum of the waits %.3f s, with the client'"'"'s own delays %.3f s\n", w, s, c
    printf "slow client ratio: %.4f of the waits, %.4f of the waits and the client'"'"'s delays\n", w / s, w / c
  }'
}

busy_after_send_ms=${BUSY_AFTER_SEND_MS:-2500}
search_delay_ms=${SEARCH_DELAY_MS:-150}

# The tool into a client busy after each send, which handles the next keys in one burst when it wakes:
# each paste it reads late holds the key after it. The figure is what each late read costs beyond the
# client's own busy time, by the stand-in's record.
run_busy_client() {
  echo "== busy client: the stand-in busy $busy_after_send_ms ms after each send, search hits ${search_delay_ms} ms" \
    "late, $contacts contacts x $messages messages"
  start_standin "$work/busy.jsonl" --busy-after-send "$busy_after_send_ms" --search-delay "$search_delay_ms"
  park_pointer
  "$benchmark" batch "$work/contacts.txt" "$work/messages.txt" >"$work/busy.out" || status=1
  stop_standin
  "$benchmark" check "$work/busy.jsonl" "$work/contacts.txt" "$work/messages.txt" "$busy_after_send_ms" |
    tee "$work/busy.check" || status=1
  local wall
  wall=$(field "wall time" "$work/busy.out" | cut -d' ' -f1)
  awk -v w="$wall" -v s="$wait_sum" 'BEGIN {
    printf "wall time: %.3f s; sum of the waits %.3f s; the rest, the client'"'"'s busy time and the tool'"'"'s cost: %.3f s\n", w, s, w - s
  }'
}

run_x11() {
  start_standin "$work/tool.jsonl"
  park_pointer
  "$benchmark" batch "$work/contacts.txt" "$work/messages.txt" | tee "$work/x11.out" || status=1
  stop_standin
  check_transcript "$work/tool.jsonl" "$work/x11.out"
  "$benchmark" empty-window
  run_stops
  run_boxes
  run_sizes

  echo "== by hand: by_hand.sh (xdotool, xclip, sleep), $contacts contacts x $messages messages"
  start_standin "$work/by_hand.jsonl"
  park_pointer
  local start_ns end_ns hand_wall hand_cpu tool_wall tool_cpu
  start_ns=$(date +%s%N)
  # `times` in the subshell: the CPU of the script and of every command it waited for.
  (bash "$here/by_hand.sh" "$work/contacts.txt" "$work/messages.txt" && times >"$work/times") || status=1
  end_ns=$(date +%s%N)
  stop_standin
  check_transcript "$work/by_hand.jsonl" /dev/null

  hand_wall=$(awk -v a="$start_ns" -v b="$end_ns" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  hand_cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] } }
                  END { printf "%.3f", t }' "$work/times" 2>/dev/null || echo 0)
  echo "wall time: $hand_wall s"
  echo "ratio: $(awk -v w="$hand_wall" -v s="$wait_sum" 'BEGIN { printf "%.4f", w / s }')"

  tool_wall=$(field "wall time" "$work/x11.out" | cut -d' ' -f1)
  tool_cpu=$(field cpu "$work/x11.out" | cut -d' ' -f1)
  echo "== comparison: $contacts x $messages, sum of the fixed waits $wait_sum s"
  awk -v s="$wait_sum" -v tw="$tool_wall" -v tc="$tool_cpu" -v hw="$hand_wall" -v hc="$hand_cpu" 'BEGIN {
    printf "%-30s %9s %8s %9s %8s\n", "", "wall s", "ratio", "cpu s", "cpu %"
    if (tw != "") printf "%-30s %9.3f %8.4f %9.3f %7.2f%%\n", "pakto (in-process)", tw, tw / s, tc, 100 * tc / tw
    printf "%-30s %9.3f %8.4f %9.3f %7.2f%%\n", "xdotool + sleep script", hw, hw / s, hc, 100 * hc / hw
  }'
  run_slow_client
  run_busy_client
}

# The user's stop: a tap of Esc at moments spread over the first contact's turn, between steps and
# inside chords (the Ctrl+F, the Ctrl+V of the name and of the message, Ctrl+Enter), each in a batch of
# its own; the figure is the time from the tap to the tool's last key press, the worst of them.
stop_offsets_ms=(${STOP_OFFSETS_MS:-300 1000 1100 1200 1500 1650 1750 1950 2300 2450 2550 2750})
# The worst of the stop lines in a file: the tap to the tool's last key press and to its last release.
worst_stop() {
  awk '/^stop: / { n++
                   for (i = 1; i <= NF; i++) {
                     if ($i == "press") { v = $(i + 1); if (v > w) w = v }
                     if ($i == "release") { v = $(i + 1); if (v > r) r = v }
                   }
                   if (/inside a chord/) c++
                   if (/ESC NOT SEEN/) m++ }
       END { printf "stop latency, tap to the last key press: worst %.1f ms of %d stops (%d inside a chord); to the last release: worst %.1f ms%s\n", w, n, c, r, m ? sprintf("; the probe saw no Esc in %d", m) : "" }' \
    "$1"
}

run_stops() {
  echo "== stop latency: a tap of Esc during ${#stop_offsets_ms[@]} batches"
  start_standin "$work/stops.jsonl"
  local at
  for at in "${stop_offsets_ms[@]}"; do
    park_pointer
    "$benchmark" stop "$work/contacts.txt" "$work/messages.txt" "$at" | tee -a "$work/stops.out" || status=1
  done
  stop_standin
  worst_stop "$work/stops.out" | tee -a "$work/x11.out"
}

# What the user sees of a stop: the time from it to the box's map on the X server, for a tap of Esc, a
# click on the stop button and a press on the window, at moments over the first contact's turn (with
# nothing held and inside chords), then into a client busy on every open, which holds the first paste of
# a chat unread (the batch waits for its read there).
box_offsets_ms=(${BOX_OFFSETS_MS:-1000 1100 1650 1950 2450 2750})
box_read_offsets_ms=(${BOX_READ_OFFSETS_MS:-2850 2950 3050})
box_stops() {
  local at how
  for at in "$@"; do
    for how in esc button window; do
      park_pointer
      "$benchmark" box "$work/contacts.txt" "$work/messages.txt" "$how" "$at" | tee -a "$work/boxes.out" || status=1
    done
  done
}
# The worst and the middle figure of each kind of wait under way.
box_summary() {
  local during
  for during in "nothing held" "inside a chord" "awaiting the read"; do
    { grep -F "($during)" "$1" || true; } | sed 's/.*box mapped \([0-9.]*\) ms.*/\1/' | sort -n |
      awk -v d="$during" '{ v[NR] = $1 } END {
        if (NR) printf "box after a stop, %s: worst %.1f ms, median %.1f ms of %d stops\n", d, v[NR], v[int((NR + 1) / 2)], NR }'
  done
}
run_boxes() {
  echo "== the box after a stop: Esc, the stop button and a press on the window during ${#box_offsets_ms[@]} + ${#box_read_offsets_ms[@]} moments"
  start_standin "$work/boxes.jsonl"
  box_stops "${box_offsets_ms[@]}"
  stop_standin
  start_standin "$work/boxes-slow.jsonl" --slow-open "$slow_open_ms"
  box_stops "${box_read_offsets_ms[@]}"
  stop_standin
  box_summary "$work/boxes.out" | tee -a "$work/x11.out"
}

# Batches of every size, each stopped with the stop button once its first contact is served: the memory
# before Send and while sending, and the time from the click on Send to the first event.
size_shapes=(${SIZE_SHAPES:-10x3 1000x5 10000x10 100000x1})
run_sizes() {
  echo "== size: ${#size_shapes[@]} batches, each stopped after its first contact"
  start_standin "$work/sizes.jsonl"
  local shape
  for shape in "${size_shapes[@]}"; do
    park_pointer
    # Not the two diagnostic lines of the batch's texts, which Send writes first.
    "$benchmark" size "${shape%x*}" "${shape#*x}" | grep '^size: ' | tee -a "$work/x11.out" || status=1
  done
  stop_standin
}

# In a Wine prefix and on an Xvfb of its own, which the program makes itself.
run_windows() {
  "$windows_benchmark" "$zip" "$windows_build" "$work/contacts.txt" "$work/messages.txt" 2>>"$work/windows.log" |
    tee "$work/windows.out" || status=1
  "$windows_benchmark" --stops "$zip" "$windows_build" "$work/contacts.txt" "$work/messages.txt" \
    "${stop_offsets_ms[@]}" 2>>"$work/windows.log" | tee "$work/windows-stops.out" || status=1
  worst_stop "$work/windows-stops.out" | tee -a "$work/windows.out"
}

# One table of both runs, read from the lines each printed.
print_table() {
  local x=$work/x11.out w=$work/windows.out
  echo "== X11 and Windows (Wine) on this machine, $contacts x $messages, sum of the fixed waits $wait_sum s"
  printf '| figure | pakto (X11) | pakto.exe (Wine) |\n| --- | --- | --- |\n'
  printf '| wall time ÷ sum of the waits (X11: inside the tool; Wine: Space to the last reply) | %s | %s |\n' \
    "$(field ratio "$x")" "$(field ratio "$w")"
  printf '| the same by the stand-in'"'"'s record, first reply to last | %s | %s |\n' \
    "$(field "stand-in ratio" "$x")" "$(field "stand-in ratio" "$w")"
  printf '| lateness of each gap between replies, by the stand-in (ms) | %s | %s |\n' \
    "$(field "stand-in gap lateness (ms)" "$x")" "$(field "stand-in gap lateness (ms)" "$w")"
  printf '| lateness of each sleep past its deadline, inside the tool (ms) | %s | – |\n' \
    "$(awk '$1 == "all" && $2 == "waits" { print $3, $4, $5, $6, $7, $8, $9; exit }' "$x")"
  printf '| CPU of the tool during the batch | %s | %s |\n' "$(field cpu "$x")" "$(field cpu "$w")"
  printf '| CPU of wineserver during the batch | – | %s |\n' "$(field "wineserver cpu" "$w")"
  printf '| stops by a tap of Esc | %s | %s |\n' "$(grep -m1 '^stop latency' "$x" | cut -d, -f2-)" \
    "$(grep -m1 '^stop latency' "$w" | cut -d, -f2-)"
  printf '| peak memory | %s; its guardian %s | %s; Windows peak working set %s |\n' \
    "VmHWM $(grep -m1 '^resident memory: ' "$x" | sed 's/.*peak //')" \
    "$(grep -m1 '^guardian: ' "$x" | sed 's/.*memory //')" \
    "VmHWM $(field "peak resident memory (VmHWM of pakto.exe's Linux process)" "$w")" \
    "$(field "windows peak working set" "$w")"
}

write_texts
[ "$mode" != windows ] && wait_sum=$("$benchmark" planned "$work/contacts.txt" "$work/messages.txt")
echo "load average before the run: $(cut -d" " -f1-3 /proc/loadavg)"
if [ "$mode" != windows ]; then
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" NO_AT_BRIDGE=1
  unset WAYLAND_DISPLAY
  mkdir -m 700 "$work/runtime"
  start_xvfb
  run_x11
fi
[ "$mode" != x11 ] && run_windows
[ "$mode" = all ] && print_table
exit $status
