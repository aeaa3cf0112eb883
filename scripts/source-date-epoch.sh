#!/usr/bin/env bash
# Prints the time that the packages carry for every file, in seconds since 1970: SOURCE_DATE_EPOCH
# when it is set, otherwise the time of the checkout's last commit, otherwise (in a tree without git)
# the date of the changelog's last entry. So two builds of the same commit pack the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif git -C "$here" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$here" log -1 --format=%ct
else
  dpkg-parsechangelog -l "$here/packaging/debian/changelog" -S Timestamp
fi
