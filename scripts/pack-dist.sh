#!/usr/bin/env bash
# Packs a built folder into dist/ (or $PAKTO_DIST_DIR), replacing an older package of the same kind:
# the Windows zip with a packer of its own that gives the same bytes for the same build, the .deb with
# CPack. Every file in them carries the time scripts/source-date-epoch.sh gives.
# Usage: scripts/pack-dist.sh BUILD_DIR ZIP|DEB   (prints the package's path)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1 kind=$2
dist=${PAKTO_DIST_DIR:-$here/dist}
SOURCE_DATE_EPOCH=$("$here/scripts/source-date-epoch.sh")
export SOURCE_DATE_EPOCH
mkdir -p "$dist"
case "$kind" in
  ZIP)
    "$here/scripts/windows/pack-zip.sh" "$build" "$dist"
    ;;
  DEB)
    rm -f "$dist"/pakto_*_amd64.deb
    (cd "$build" && cpack -G DEB -B "$dist" >&2)
    rm -rf "$dist/_CPack_Packages"
    ls "$dist"/pakto_*_amd64.deb
    ;;
  *)
    echo "usage: pack-dist.sh BUILD_DIR ZIP|DEB" >&2
    exit 2
    ;;
esac
