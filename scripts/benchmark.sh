#!/usr/bin/env bash
# Measures a batch of N contacts x M messages (default 5 x 3): the tool against the sum of its fixed
# waits, its CPU and memory. Installs what is missing and builds into build-bench/ (or
# $PAKTO_BENCH_BUILD); every run has an Xvfb of its own.
#   ./scripts/benchmark.sh [N M]            the X11 tool, and the same choreography scripted with xdotool
#   ./scripts/benchmark.sh --windows [N M]  pakto.exe from the Windows zip, in a fresh Wine prefix
#   ./scripts/benchmark.sh --all [N M]      both, and one table of the two
#   ./scripts/benchmark.sh --typing [LINES] a key in the contact editor at LINES contact lines (10000)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${PAKTO_BENCH_BUILD:-$here/build-bench}
mode=x11
case ${1:-} in
--typing)
  "$here/scripts/deps.sh" >&2
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target pakto-typing-benchmark >/dev/null
  QT_QPA_PLATFORM=offscreen exec "$build/benchmarks/pakto-typing-benchmark" "${2:-10000}"
  ;;
--windows) mode=windows; shift ;;
--all) mode=all; shift ;;
esac
n=${1:-5} m=${2:-3}

"$here/scripts/deps.sh" --tests
targets=(pakto-benchmark pakto-standin)
if [ "$mode" != x11 ]; then
  # The first run on a machine builds Qt for Windows (see docs/windows-zip.md).
  windows_build=$here/build-windows
  zip=$("$here/scripts/build-windows.sh" "$windows_build" | tail -n 1)
  targets+=(pakto-windows-benchmark)
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null

bench=$build/benchmarks
case $mode in
x11) exec "$here/benchmarks/run_benchmark.sh" x11 "$bench/pakto-benchmark" "$build/standin/pakto-standin" "$n" "$m" ;;
windows) exec "$here/benchmarks/run_benchmark.sh" windows "$bench/pakto-windows-benchmark" "$zip" "$windows_build" "$n" "$m" ;;
all) exec "$here/benchmarks/run_benchmark.sh" all "$bench/pakto-benchmark" "$build/standin/pakto-standin" \
  "$bench/pakto-windows-benchmark" "$zip" "$windows_build" "$n" "$m" ;;
esac
