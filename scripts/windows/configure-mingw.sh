#!/usr/bin/env bash
# Configures a cross build for 64-bit Windows with mingw-w64, as a Release build; extra arguments go
# to cmake. Both the zip (scripts/build-windows.sh) and the Windows backend's tests under Wine
# (tests/wine/run-wine-tests.sh) are configured here.
# Usage: configure-mingw.sh BUILD_DIR [CMAKE ARGS...]
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build_dir=${1:?usage: configure-mingw.sh BUILD_DIR [CMAKE ARGS...]}
shift
cmake -S "$source_dir" -B "$build_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release "$@"
