#!/usr/bin/env bash
# The guide's pictures script, on an Xvfb of its own, makes every picture the guide shows: the whole
# screen for the set-up, the batch under way and the notice and file on their way, the tool's right half
# for the filled form and the stop box. Their pixels are not compared here; the script itself says which differ from docs/images/.
# Usage: pictures_test.sh PICTURES_SCRIPT BUILD_DIR
set -euo pipefail
script=$1 build=$2
out=$(mktemp -d /tmp/pakto-pictures-test.XXXXXX)
trap 'rm -rf "$out"' EXIT

"$script" --build "$build" --out "$out"
status=0
for expected in "setup.png PNG 1280x800" "form.png PNG 640x800" "sending.png PNG 1280x800" "stop.png PNG 640x800" \
  "files.png PNG 1280x800"; do
  name=${expected%% *}
  got="$name $(identify -format '%m %wx%h' "$out/$name" 2>/dev/null || echo missing)"
  if [ "$got" != "$expected" ]; then
    echo "expected $expected, got $got" >&2
    status=1
  fi
done
exit $status
