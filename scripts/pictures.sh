#!/usr/bin/env bash
# Makes the pictures of the user's guide from the real programs: the stand-in client and Pakto side by
# side on an Xvfb of its own, the form filled from the keyboard as a user fills it (pasted texts, Tab
# from field to field, Space on the boxes and on 「发送信息」), a batch under way, the box of a stop, and
# a notice and a file on their way.
# Every picture is made the same way each time: one screen size, one font (only WenQuanYi Micro Hei is
# visible to the programs), 96 dpi, the same texts, and each picture taken at a point the stand-in's
# transcript marks, not after a guessed time. What the pictures show is told below, picture by picture.
# At the end it says which pictures differ from those in docs/images/ (the committed ones).
# Usage: scripts/pictures.sh [--build BUILD_DIR] [--out OUT_DIR]
#   --build  a build folder with window/pakto and standin/pakto-standin (default: installs what is
#            missing and builds into build/)
#   --out    where the pictures go (default: docs/images/)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build= out=$here/docs/images
while [ $# -gt 0 ]; do
  case $1 in
  --build) build=$2; shift 2 ;;
  --out) out=$2; shift 2 ;;
  *) echo "usage: scripts/pictures.sh [--build BUILD_DIR] [--out OUT_DIR]" >&2; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  build=$here/build
  "$here/scripts/deps.sh" --linux-tests
  "$here/scripts/build.sh" "$build" -DPAKTO_BUILD_TESTS=OFF
fi
tool=$build/window/pakto standin=$build/standin/pakto-standin
for program in "$tool" "$standin"; do
  [ -x "$program" ] || { echo "$program was not built" >&2; exit 1; }
done

source "$here/tests/support/script-session-lib.sh"
script_session

fail() {
  echo "pictures.sh: $*" >&2
  exit 1
}

# One font for every text on the screen, whatever this machine has installed.
font_dir=/usr/share/fonts/truetype/wqy
font=$font_dir/wqy-microhei.ttc
[ -f "$font" ] || fail "$font is missing (scripts/deps.sh installs fonts-wqy-microhei)"
mkdir -p "$work/fontcache"
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$font_dir</dir>
  <cachedir>$work/fontcache</cachedir>
  <alias><family>sans-serif</family><prefer><family>WenQuanYi Micro Hei</family></prefer></alias>
</fontconfig>
EOF
export FONTCONFIG_FILE=$work/fonts.conf
export QT_FONT_DPI=96 QT_SCALE_FACTOR=1 QT_AUTO_SCREEN_SCALE_FACTOR=0 QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCREEN_SCALE_FACTORS
export LC_ALL=C.UTF-8

width=1280 height=800
start_xvfb --screen ${width}x${height}x24 -dpi 96

# Waits until the stand-in's transcript has COUNT lines holding TEXT.
wait_for_transcript_count() {
  local limit=$((SECONDS + 60))
  local count
  while count=$(grep -cF "$1" "$work/transcript.jsonl" 2>/dev/null || true); [ "${count:-0}" -lt "$2" ]; do
    [ $SECONDS -lt $limit ] || fail "the stand-in never replied $2 times with $1"
    sleep 0.02
  done
}

# The screen, cut or drawn on by CONVERT ARGUMENTS, without the dates ImageMagick would write into it, so that the same
# screen gives the same bytes.
shoot() {  # NAME [CONVERT ARGUMENTS...]
  local name=$1
  shift
  import -window root "$work/screen.png"
  convert "$work/screen.png" "$@" -define png:exclude-chunks=date,time -strip "png:$work/$name"
}

# The text goes into the editor through the clipboard, as a user copies it in.
paste_text() {
  printf '%s' "$1" | xclip -selection clipboard -i
  xdotool key ctrl+v
}

"$standin" --transcript "$work/transcript.jsonl" >"$work/standin.log" 2>&1 &
started+=($!)
timeout 20 xdotool search --sync --onlyvisible --class pakto-standin >/dev/null || fail "the stand-in did not open"
# Pakto, snapped to the right half as the user is asked to; the stand-in has placed itself on the left
# half. Its window comes up with the focus in the contact editor.
start_tool() {
  "$tool" >>"$work/tool.log" 2>&1 &
  tool_pid=$!
  started+=("$tool_pid")
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$tool_pid" | head -n 1)
  [ -n "$window" ] || fail "Pakto's window did not open"
  xdotool windowmove --sync "$window" $((width / 2)) 0
  xdotool windowsize --sync "$window" $((width / 2)) "$height"
  xdotool mousemove $((width / 2 - 40)) $((height - 40))
  sleep 1  # both windows have painted at their places
}
start_tool

# 1. Both windows in place, each half named, and the point (16, 16) that brings the client forward
# ringed and explained.
red='#d01818'
shoot setup.png -font "$font" \
  -fill none -stroke "$red" -strokewidth 3 -draw 'circle 16,16 16,30' -draw 'line 27,27 150,196' \
  -fill white -draw 'rectangle 150,196 600,262' \
  -fill "$red" -stroke none -pointsize 20 \
  -annotate +162+224 '(16, 16)：Pakto 点这一点把微信带到前台，' -annotate +162+252 '所以微信的窗口必须盖住这一点。' \
  -fill '#1a5fb4' -pointsize 26 -annotate +20+420 '左半边：微信' -pointsize 18 -annotate +20+450 '（图中是演练用客户端）' \
  -pointsize 26 -annotate +$((width / 2 + 20))+550 '右半边：Pakto'

# 2. The form filled from the keyboard: the focus starts in the contact editor.
xdotool windowfocus --sync "$window"
paste_text $'张小明\n李雷\n韩梅梅'
xdotool key Tab
paste_text $'明天上午十点开会，请准时参加。\n收到请回复，谢谢！'
# Past 「添加文件…」 to the three boxes of the settings.
xdotool key Tab Tab space Tab space Tab space
sleep 0.5
shoot form.png -crop $((width / 2))x${height}+$((width / 2))+0 +repage

# 3. A batch under way: Tab to 「发送信息」 past the name box and the box of messages of several lines, Space presses
# it. The picture is taken once the stand-in has the second contact's first message (the third message sent).
xdotool key Tab Tab Tab space
sends_reach() { wait_for_transcript_count '"kind":"send"' "$1"; }
sends_reach 3
sleep 0.2  # the status bar has shown the step after it
shoot sending.png

# 4. Esc stops the batch as soon as the second contact's last message is out, in the waits before the
# third contact's click; the box says who was served and that the third got nothing.
sends_reach 4
xdotool key Escape
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^发送中断$' | head -n 1)
[ -n "$box" ] || fail "no stop box came"
sleep 0.5
shoot stop.png -crop $((width / 2))x${height}+$((width / 2))+0 +repage

# 5. A notice and a file on their way, sent by a Pakto started afresh, so that its focus is in the
# contact editor again: the fifth box ticked, the notice of four lines, a blank line and the file's line.
# The picture is taken once the stand-in has the file in its input, the notice sent above it. The file
# lies at the same path every time, so that the form shows the same line; another run of this script may
# be sending it at this moment, so it is replaced whole and never removed.
xdotool windowfocus --sync "$box" key Return
kill "$tool_pid"
wait "$tool_pid" 2>/dev/null || true
files_folder='/tmp/家长会 资料'
poster=$files_folder/海报.png
mkdir -p "$files_folder"
convert -size 320x480 xc:'#f6d365' -define png:exclude-chunks=date,time -strip "png:$work/海报.png"
mv -f "$work/海报.png" "$poster"
start_tool
xdotool windowfocus --sync "$window"
paste_text $'王芳\n赵强'
xdotool key Tab
paste_text $'各位家长好：\n本周六上午 9:00 开家长会，\n地点：三楼会议室。\n有事请找王老师。\n\n[文件] '"$poster"
# Past 「添加文件…」 to the three boxes of the settings, past the name box to the fifth, then 「发送信息」.
xdotool key Tab Tab space Tab space Tab space Tab Tab space Tab space
wait_for_transcript_count '"kind":"paste","chat":"王芳","field":"message","text":"[文件] 海报.png"' 1
sleep 0.2  # the status bar has shown the step after it
shoot files.png
xdotool key Escape

pictures=(setup.png form.png sending.png stop.png files.png)
differ=()
for name in "${pictures[@]}"; do
  committed=$here/docs/images/$name
  if [ ! -f "$committed" ]; then
    differ+=("$name (not committed yet)")
  elif ! pixels=$(compare -metric AE "$work/$name" "$committed" null: 2>&1); then
    differ+=("$name ($pixels pixels)")
  fi
done
mkdir -p "$out"
for name in "${pictures[@]}"; do cp "$work/$name" "$out/$name"; done
echo "pictures in $out: ${pictures[*]}"
if [ ${#differ[@]} -gt 0 ]; then
  printf 'differs from docs/images/: %s\n' "${differ[@]}"
else
  echo "every picture is the same as in docs/images/"
fi
