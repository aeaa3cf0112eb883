#!/usr/bin/env bash
# Builds what Windows users run: pakto.exe and pakto-standin.exe, cross-compiled with mingw-w64 against
# a Qt built here from Debian's own source (once per machine, then cached; see windows/build-qt.sh),
# and packs them with everything they load into dist/pakto-<version>-windows-x64.zip (or into
# $PAKTO_DIST_DIR), with its SHA256SUMS beside it. Two builds of the same commit give the same bytes.
# Usage: scripts/build-windows.sh [BUILD_DIR]   (default: build-windows/); prints the zip's path last.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-windows}

"$here/scripts/deps.sh" --windows >&2
# PAKTO_WINDOWS_QT names a Qt for Windows built before, instead of the one of windows/qt-options.
qt_prefix=${PAKTO_WINDOWS_QT:-$("$here/scripts/windows/build-qt.sh" | tail -n 1)}

"$here/scripts/windows/configure-mingw.sh" "$build" -DCMAKE_PREFIX_PATH="$qt_prefix" \
  -DPAKTO_BUILD_TESTS=OFF -DPAKTO_WERROR="${PAKTO_WERROR:-OFF}" >&2
cmake --build "$build" -j"$(nproc)" >&2
zip=$("$here/scripts/pack-dist.sh" "$build" ZIP)
# What a user checks a download against (sha256sum -c SHA256SUMS; certutil -hashfile on Windows).
(cd "$(dirname "$zip")" && sha256sum "$(basename "$zip")" >SHA256SUMS)
echo "$zip"
