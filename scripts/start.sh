#!/usr/bin/env bash
# Installs what is missing, builds the tool and starts it on this desktop.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
"$here/scripts/build.sh" "$here/build" -DPAKTO_BUILD_TESTS=OFF
if [ -z "${DISPLAY:-}" ]; then
  echo "Pakto 需要一个图形桌面：DISPLAY 未设置。请在桌面会话的终端里运行。" >&2
  exit 1
fi
exec "$here/build/window/pakto" "$@"
