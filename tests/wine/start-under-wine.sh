#!/usr/bin/env bash
# How CTest starts a Windows test program: under Wine, and once more when Wine could not start it at
# all. Wine now and then ends a program before its first instruction, with a failure status and not one
# byte written; a program that ran says so on its output (every test program prints before its tests).
# Whatever a program that ran printed and returned stands; a program that fails before it prints fails
# both times, so only Wine's own stumble is retried, and the retry is said on standard error.
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
# A test that CTest ends at its time limit still shows what it wrote.
trap 'cat "$output"; exit 143' TERM
for attempt in 1 2; do
  wine "$@" >"$output" 2>&1
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$output" ] || [ "$attempt" -eq 2 ]; then break; fi
  echo "start-under-wine.sh: Wine ended $1 with status $status before it wrote anything; starting it again" >&2
done
cat "$output"
exit "$status"
