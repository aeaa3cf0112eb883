#!/usr/bin/env bash
# Builds the Linux package: pakto and pakto-standin with their desktop entry and icon, as a .deb that
# declares the Debian packages they need. Install it with `sudo apt-get install ./pakto_<version>_amd64.deb`.
# Usage: scripts/build-deb.sh [BUILD_DIR [CMAKE ARGS...]]   (default: build/); prints the .deb's path last.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
shift || true
# dpkg-shlibdeps, which works out the package's dependencies, comes with dpkg-dev.
"$here/scripts/deps.sh" --package >&2
"$here/scripts/build.sh" "$build" "$@" >&2
"$here/scripts/pack-dist.sh" "$build" DEB
