#!/usr/bin/env bash
# Packs a built folder with CPack into dist/, replacing an older package of the same kind.
# Usage: scripts/pack-dist.sh BUILD_DIR GENERATOR GLOB   (prints the package's path)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1 generator=$2 glob=$3
mkdir -p "$here/dist"
# shellcheck disable=SC2086
rm -f "$here"/dist/$glob
(cd "$build" && cpack -G "$generator" -B "$here/dist" >&2)
rm -rf "$here/dist/_CPack_Packages"
# shellcheck disable=SC2086
ls "$here"/dist/$glob
