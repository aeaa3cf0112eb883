#!/usr/bin/env bash
# Packs a Windows build folder into the portable zip, byte for byte the same for the same build: the
# install tree is staged in one folder named like the zip and packed by zip-folder.py, which fixes
# everything but the files' bytes (order, dates, permissions, name encoding).
# Usage: pack-zip.sh BUILD_DIR OUT_DIR   (prints the zip's path)
set -euo pipefail
build=$1 out=$2
: "${SOURCE_DATE_EPOCH:?pack-zip.sh needs SOURCE_DATE_EPOCH}"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=pakto-$version-windows-x64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/$name" --strip >/dev/null
mkdir -p "$out"
rm -f "$out/$name.zip"
"$(dirname "${BASH_SOURCE[0]}")/zip-folder.py" "$stage/$name" "$out/$name.zip"
echo "$out/$name.zip"
