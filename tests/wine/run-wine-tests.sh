#!/usr/bin/env bash
# Cross-builds Pakto's automation and the Windows backend with mingw-w64 and runs their tests under
# Wine, on a virtual X server and in a Wine prefix of their own that are thrown away afterwards.
# Usage: tests/wine/run-wine-tests.sh BUILD_DIR
set -euo pipefail

build_dir=${1:?usage: run-wine-tests.sh BUILD_DIR}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)

export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
# Mono and Gecko would be offered for download on first start; nothing is downloaded here.
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d /tmp/pakto-wine.XXXXXX)
display_file=$(mktemp /tmp/pakto-wine-display.XXXXXX)
xvfb_pid=""

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$WINEPREFIX" "$display_file"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"

"$source_dir/scripts/windows/configure-mingw.sh" "$build_dir" -DPAKTO_BUILD_GUI=OFF \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

# A persistent server keeps the Wine system processes that wineboot starts (with their output on
# /dev/null) for every test after it; otherwise each test would start them again holding CTest's
# output pipes, and CTest would wait for those pipes to close. The prefix is made after the build: made
# while the compilers take both cores, it came up without a working desktop and every test that opens
# a window then stalled for about 20 s.
SECONDS=0
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
echo "Wine prefix ready after ${SECONDS}s"
ctest --test-dir "$build_dir" --output-on-failure --timeout 120 </dev/null
