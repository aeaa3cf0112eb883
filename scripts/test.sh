#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and window tests, the
# X11 tests and end-to-end tests under Xvfbs they start themselves, the .deb checked by lintian and
# installed, the Windows zip unpacked into a fresh Wine prefix, both packages built again to the same
# bytes, the same unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer, and the
# Windows backend's tests under Wine.
# Usage: scripts/test.sh [--linux]
#   --linux  only the Linux suites: no Windows zip, no Wine (a quick check while developing)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

windows=yes
case "${1:-}" in
  "") ;;
  --linux) windows=no ;;
  *) echo "usage: scripts/test.sh [--linux]" >&2; exit 2 ;;
esac

if [ "$windows" = yes ]; then
  "$here/scripts/deps.sh" --tests
else
  "$here/scripts/deps.sh" --linux-tests
fi
# Every build of the test run treats the compiler's warnings as errors, the Windows zip's too.
export PAKTO_WERROR=ON
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

status=0
failed=()
# run_suite NAME BUILD_DIR "CTEST ARGS" [CMAKE ARGS...]
run_suite() {
  local name=$1 build=$2 select=$3
  shift 3
  echo "== $name"
  "$here/scripts/build.sh" "$build" "$@"
  # shellcheck disable=SC2086
  (cd "$build" && ctest --output-on-failure -j2 --timeout 900 $select) || { status=1; failed+=("$build"); }
}

# The failures once more at the very end, where a reader of only the last lines of the output sees them.
report_failures() {
  local build
  for build in "${failed[@]}"; do
    echo "== failed in $build:"
    cat "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || echo "(ctest itself did not finish)"
  done
}

# What users get, built first so that the main suite tests it: the Windows zip (the first run on a
# machine builds Qt for Windows, which takes a while) and the .deb, installed here. Without the zip
# the build folder forgets an earlier one, so that no Windows test runs against a stale zip.
zip=""
if [ "$windows" = yes ]; then
  echo "== Windows zip and Linux package"
  zip=$("$here/scripts/build-windows.sh" "$here/build-windows" | tail -n 1)
else
  echo "== Linux package"
fi
test_options=(-DPAKTO_WINDOWS_ZIP="$zip" -DPAKTO_WINDOWS_BUILD="${zip:+$here/build-windows}" -DPAKTO_INSTALLED_PREFIX=/usr
  -DPAKTO_WERROR=ON)
deb=$("$here/scripts/build-deb.sh" "$here/build-test" "${test_options[@]}" | tail -n 1)
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --reinstall "$deb" >/dev/null

run_suite "tests" "$here/build-test" "" "${test_options[@]}"
PAKTO_BUILD_TYPE=Debug run_suite "unit tests with sanitizers" "$here/build-sanitize" "-L unit" \
  -DPAKTO_SANITIZE=ON -DPAKTO_WERROR=ON
if [ "$windows" = yes ] && [ -x "$here/tests/wine/run-wine-tests.sh" ]; then
  echo "== Windows backend under Wine"
  "$here/tests/wine/run-wine-tests.sh" "$here/build-wine" || { status=1; failed+=("$here/build-wine"); }
fi
report_failures
exit $status
