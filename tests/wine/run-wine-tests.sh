#!/usr/bin/env bash
# Cross-builds Pakto's automation and the Windows backend with mingw-w64 and runs their tests under
# Wine, on a virtual X server and in a Wine prefix of their own that are thrown away afterwards.
# Usage: tests/wine/run-wine-tests.sh [--two-monitors] BUILD_DIR
#   --two-monitors  on Xorg with two monitors (tests/support/xorg-two-monitors.sh, as root) instead
set -euo pipefail

server=(xvfb.sh --screen 1280x1024x24)
two_monitors=
if [ "${1:-}" = --two-monitors ]; then
  server=(xorg-two-monitors.sh)
  two_monitors=yes
  shift
fi
build_dir=${1:?usage: run-wine-tests.sh [--two-monitors] BUILD_DIR}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)

support="$source_dir/tests/support"
prefix=$(mktemp -d /tmp/pakto-wine.XXXXXX)
xvfb_pid=""

cleanup() {
  "$support/wine-prefix.sh" remove "$prefix" || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

coproc XVFB { exec "$support/${server[0]}" "${server[@]:1}"; }
xvfb_pid=$XVFB_PID
read -r -t 30 DISPLAY <&"${XVFB[0]}" || { echo "the X server did not start" >&2; exit 1; }
export DISPLAY

"$source_dir/scripts/windows/configure-mingw.sh" "$build_dir" -DPAKTO_BUILD_GUI=OFF -DPAKTO_WERROR=ON \
  -DPAKTO_WINE="$source_dir/tests/wine/start-under-wine.sh" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

# The prefix is made after the build: Wine's desktop comes up in it while the machine is idle, since
# one made while the compilers take every core may come up without a working desktop, and every test
# that opens a window then stalls.
SECONDS=0
settings=$("$support/wine-prefix.sh" create "$prefix")
while IFS= read -r setting; do export "${setting?}"; done <<<"$settings"
if [ -n "$two_monitors" ]; then
  # Wine 8 lists a display's modes through XF86VidMode when RandR is off (as Xinerama turns it off);
  # on the dummy driver's two screens that fails after the first monitor, and Wine then names only the
  # primary one and keeps the pointer inside it. Without XF86VidMode it names both.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXVidMode /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  # Started again as wine-prefix.sh starts them, so that no system process holds CTest's pipes.
  wineserver -p </dev/null >/dev/null 2>&1
  wineboot </dev/null >/dev/null 2>&1
fi
echo "Wine prefix ready after ${SECONDS}s"
ctest --test-dir "$build_dir" --output-on-failure --timeout 900 ${PAKTO_WINE_TEST_FILTER:+-R "$PAKTO_WINE_TEST_FILTER"} </dev/null
