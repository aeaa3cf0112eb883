#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and window tests, the
# X11 tests and end-to-end tests under Xvfbs they start themselves, the same unit tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the Windows backend's tests under Wine.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" --tests

status=0
# run_suite NAME BUILD_DIR "CTEST ARGS" [CMAKE ARGS...]
run_suite() {
  local name=$1 build=$2 select=$3
  shift 3
  echo "== $name"
  "$here/scripts/build.sh" "$build" "$@"
  # shellcheck disable=SC2086
  (cd "$build" && ctest --output-on-failure -j2 --timeout 600 $select) || status=1
}

run_suite "tests" "$here/build-test" ""
PAKTO_BUILD_TYPE=Debug run_suite "unit tests with sanitizers" "$here/build-sanitize" "-L unit" \
  -DPAKTO_SANITIZE=ON
if [ -x "$here/tests/wine/run-wine-tests.sh" ]; then
  echo "== Windows backend under Wine"
  "$here/tests/wine/run-wine-tests.sh" "$here/build-wine" || status=1
fi
exit $status
