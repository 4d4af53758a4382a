#!/usr/bin/env bash
# Builds Tavrin and runs every test. Screenshots and PDFs that tests save for a
# person to look at land in build/test-output/.
# --sanitize: the sanitizer build and the fuzz targets instead (scripts/test-sanitize.sh).
# JOBS sets the number of parallel compile jobs and tests (default: every core).
# Every test runs even when some fail; the script fails when a test did.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  exec bash scripts/test-sanitize.sh
fi
bash scripts/build.sh
jobs="${JOBS:-$(nproc)}"
cd build
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
status=0

# Everything but the end-to-end tests, on the offscreen platform.
QT_QPA_PLATFORM=offscreen ctest -LE e2e -j "$jobs" --output-on-failure --timeout 600 || status=1

# The window tests on real X servers without a window manager, where placement
# and focus are the program's own work (an offscreen run cannot show that): the
# end-to-end tests by their label, side by side, each on an X server of a pool
# that ctest hands out (tests/support/test_main.cpp takes the display), and the
# maximise helper.
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "test.sh: Xvfb is missing; the tests on a real X server did not run" >&2
  exit 1
fi
servers=()
stop_servers() { [ ${#servers[@]} -eq 0 ] || kill "${servers[@]}" 2>/dev/null || true; }
trap stop_servers EXIT
pool=$(mktemp -d)
displays=()
for ((k = 0; k < jobs; k++)); do
  # The server picks a free display number and writes it to the given descriptor.
  Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$pool/$k" >/dev/null 2>&1 &
  servers+=($!)
done
for ((k = 0; k < jobs; k++)); do
  for ((tries = 0; tries < 100; tries++)); do
    [ -s "$pool/$k" ] && break
    sleep 0.1
  done
  number=$(tr -dc 0-9 <"$pool/$k")
  [ -n "$number" ] || { echo "test.sh: an X server (Xvfb) did not start" >&2; exit 1; }
  displays+=("{\"id\": \"d$number\", \"slots\": 1}")
done
pool_file=$(IFS=,; echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [${displays[*]}]}]}")
echo "$pool_file" >"$pool/displays.json"
QT_QPA_PLATFORM=xcb ctest -L e2e -j "$jobs" --resource-spec-file "$pool/displays.json" \
  --output-on-failure --timeout 600 || status=1
first=$(tr -dc 0-9 <"$pool/0")
DISPLAY=":$first" QT_QPA_PLATFORM=xcb tests/core_tests --gtest_filter=file:window_helpers_test || status=1
exit $status
