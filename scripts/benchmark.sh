#!/usr/bin/env bash
# Measures a batch of N contacts x M messages (default 5 x 3): the tool against the sum of its fixed
# waits, its CPU and memory, and the same choreography scripted by hand with xdotool. Installs what
# is missing, builds into build-bench/ (or $PAKTO_BENCH_BUILD), and runs on an Xvfb of its own.
#   ./scripts/benchmark.sh [N M]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${PAKTO_BENCH_BUILD:-$here/build-bench}
"$here/scripts/deps.sh" --tests
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target pakto-benchmark pakto-standin >/dev/null
exec "$here/benchmarks/run_benchmark.sh" "$build/benchmarks/pakto-benchmark" \
  "$build/standin/pakto-standin" "${1:-5}" "${2:-3}"
