#!/usr/bin/env bash
# Packs the .deb of a build folder as scripts/build-deb.sh does and checks it with lintian: every tag
# is shown, and an error or a warning fails the test.
# Usage: lintian-deb.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(mktemp -d /tmp/pakto-lintian.XXXXXX)
trap 'rm -rf "$dist"' EXIT
deb=$(PAKTO_DIST_DIR=$dist "$here/scripts/pack-dist.sh" "$1" DEB 2>/dev/null)
lintian --info --display-info --pedantic --fail-on error,warning "$deb"
echo "lintian: no error or warning in $(basename "$deb")"
