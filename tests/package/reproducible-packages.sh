#!/usr/bin/env bash
# Builds the packages twice more, each time in a fresh build folder away from the usual ones, and checks
# that every build gives the same bytes, and the bytes of the packages under test: so anyone who builds
# the same commit can check a download against SHA256SUMS. Both builds reuse the cached Qt for Windows.
# Usage: reproducible-packages.sh ZIP_UNDER_TEST BUILD_DIR   (the .deb under test is packed from
# BUILD_DIR; prints the SHA-256 of every package compared)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
zip=$1 build_under_test=$2
work=$(mktemp -d /tmp/pakto-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT

# logged LOG COMMAND...: runs the command with its output in LOG, which is shown on failure.
logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
}

PAKTO_DIST_DIR=$work/dist-0 logged "$work/deb-0.log" "$here/scripts/pack-dist.sh" "$build_under_test" DEB
for run in 1 2; do
  build=$work/build-$run
  PAKTO_DIST_DIR=$work/dist-$run logged "$work/windows-$run.log" "$here/scripts/build-windows.sh" "$build/windows"
  logged "$work/linux-$run.log" "$here/scripts/build.sh" "$build/linux" -DPAKTO_BUILD_TESTS=OFF
  PAKTO_DIST_DIR=$work/dist-$run logged "$work/deb-$run.log" "$here/scripts/pack-dist.sh" "$build/linux" DEB
done

status=0
# same FILE...: whether every file has the bytes of the first; says which entries differ if not.
same() {
  sha256sum "$@"
  local first=$1 other
  shift
  for other in "$@"; do
    cmp -s "$first" "$other" && continue
    status=1
    echo "DIFFERENT: $first and $other; entries that differ:" >&2
    mkdir -p "$work/a" "$work/b"
    (cd "$work/a" && cmake -E tar xf "$first") && (cd "$work/b" && cmake -E tar xf "$other")
    diff -rq "$work/a" "$work/b" >&2 || true
    rm -rf "$work/a" "$work/b"
  done
}
same "$zip" "$work"/dist-[12]/pakto-*-windows-x64.zip
same "$work"/dist-*/pakto_*_amd64.deb
exit $status
