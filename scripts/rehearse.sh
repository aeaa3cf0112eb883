#!/usr/bin/env bash
# Rehearses a batch without WeChat: installs what is missing, builds the tool and the stand-in client,
# and starts them side by side on this X11 desktop, the stand-in on the left half and the tool on the
# right half, where the real client and the tool belong. Arguments go to the stand-in (e.g.
# --transcript FILE to keep a line for every reply it gives). Closing the tool's window, or Ctrl+C
# here, ends both. PAKTO_BUILD_DIR chooses the build folder (default: build/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${PAKTO_BUILD_DIR:-$here/build}
"$here/scripts/deps.sh"
"$here/scripts/build.sh" "$build" -DPAKTO_BUILD_TESTS=OFF
if [ -z "${DISPLAY:-}" ]; then
  echo "演练需要一个图形桌面：DISPLAY 未设置。请在桌面会话的终端里运行。" >&2
  exit 1
fi

# The stand-in places itself on the left half; the tool opens wherever the desktop puts it.
place_on_right_half() {
  command -v xdotool >/dev/null || return 1
  local window width
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1)
  [ -n "$window" ] || return 1
  width=$(xdotool getdisplaygeometry | cut -d ' ' -f 1)
  xdotool windowmove "$window" $((width / 2)) 0
}

"$build/standin/pakto-standin" "$@" &
standin=$!
"$build/window/pakto" &
tool=$!
trap 'kill "$tool" "$standin" 2>/dev/null || true' EXIT

if place_on_right_half "$tool"; then
  echo "演练用客户端在左半边，Pakto 在右半边。联系人可以随意填写：演练用客户端会为每个搜索的名字打开一个聊天。"
else
  echo "请把 Pakto 的窗口吸附到屏幕右半边（未找到 xdotool，无法自动移动）。"
fi
wait "$tool"
