#!/usr/bin/env bash
# Builds Tavrin and runs every test. Screenshots and PDFs that tests save for a
# person to look at land in build/test-output/.
# --sanitize: the sanitizer build and the fuzz targets instead (scripts/test-sanitize.sh).
# JOBS sets the number of parallel compile jobs (default: every core), TEST_JOBS
# the number of tests run side by side off the screen (default: twice JOBS),
# WINDOW_TEST_JOBS the number of window tests (default: twice JOBS up to four,
# and at least JOBS).
# Every test runs even when some fail; the script fails when a test did, when
# an include goes against the order of the modules (src/module_order.txt), when
# a source file is not formatted, when a refusal of typed text is said outside
# its door, and when a file does not compile on its own
# (scripts/check-layering.py, scripts/check-format.sh, scripts/check-refusals.py,
# scripts/check-includes.py). The configuration already refuses a link line
# against that order.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  exec bash scripts/test-sanitize.sh
fi
# Each phase says what it took, in wall time and in the processor time of all it
# ran, so a slow run on a busy machine can be told from a run with more work.
phase_time() {
  local TIMEFORMAT="phase $1: %R s wall, %U s user, %S s system"
  shift
  time "$@"
}
phase_time build bash scripts/build.sh
# The tree's own rules: modules include only modules below them that their link
# lines name, and no other module's window but a door; every source file is
# formatted; a refusal of typed text is said through its door (RefuseIn).
status=0
python3 scripts/check-layering.py || status=1
python3 scripts/check-refusals.py || status=1
bash scripts/check-format.sh || status=1
jobs="${JOBS:-$(nproc)}"
# Most tests off the screen spend their time waiting (for the disk, a killed
# child), not computing: twice as many side by side as there are cores keeps the
# cores busy on a small machine. A window test keeps about a third of a core
# busy (it mostly waits for the X server, the window manager and the program's
# timers): on a small machine two a core, up to four; beyond four side by side a
# busy machine delays the window managers' focus, so a bigger machine runs one
# a core.
test_jobs="${TEST_JOBS:-$((2 * jobs))}"
window_test_jobs="${WINDOW_TEST_JOBS:-$((jobs >= 4 ? jobs : 2 * jobs < 4 ? 2 * jobs : 4))}"
# The tests end processes by signals, never the machine, so what the page cache
# holds is never lost there; the disk flushes the program asks for (every table
# and archive write) only cost time in a test run. eatmydata makes them return
# at once, for the test processes alone.
no_flush=()
command -v eatmydata >/dev/null 2>&1 && no_flush=(eatmydata)
# A unity batch hides an include that one of its files lacks, which the build
# file by file (UNITY=OFF) and the clang build then meet: each file of src/ that
# a batch reached with a header ahead of it that it does not include itself,
# compiled on its own, with the precompiled standard and Qt headers, syntax only
# (a build file by file has compiled each source alone already; the whole tree
# is the developer's to check, scripts/check-includes.py). It runs at a low
# priority beside the tests off the screen, which mostly wait, and is judged
# after them. It costs over twenty minutes of processor time, a second compile
# on two cores: there it is left to the check of each change's own files before
# a developer stops and to the clang build of --sanitize (INCLUDE_CHECK=on runs
# it anyway, INCLUDE_CHECK=off never).
include_check="${INCLUDE_CHECK:-$([ "$jobs" -ge 4 ] && echo on || echo off)}"
includes_check=""
if [ "${UNITY:-ON}" != "OFF" ] && [ "$include_check" = "on" ]; then
  phase_time "include check" nice -n 19 python3 scripts/check-includes.py --batched --quick --jobs "$jobs" src &
  includes_check=$!
elif [ "${UNITY:-ON}" != "OFF" ]; then
  echo "include check: not run on $jobs cores (INCLUDE_CHECK=on runs it)"
fi
cd build
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

# Everything but the end-to-end tests, on the offscreen platform.
QT_QPA_PLATFORM=offscreen phase_time "offscreen tests" "${no_flush[@]}" ctest -LE e2e -j "$test_jobs" --output-on-failure --timeout 600 || status=1
if [ -n "$includes_check" ]; then wait "$includes_check" || status=1; fi

# The window tests on real X servers (an offscreen run cannot show placement and
# focus): the end-to-end tests by their label, side by side, each on an X server
# of the pool (scripts/x-server-pool.sh), bare ones where placement and focus are
# the program's own work, and for the tests labelled e2e_desktop ones with a
# window manager and a task bar; then the maximise helper.
source ../scripts/x-server-pool.sh
start_x_server_pool "$window_test_jobs"
# A window test that fails is run once more: on a loaded machine the window manager
# can take a focus request late; a fault of the program fails both runs.
QT_QPA_PLATFORM=xcb phase_time "window tests" "${no_flush[@]}" ctest -L e2e -j "$window_test_jobs" --resource-spec-file "$x_server_pool_resources" \
  --output-on-failure --timeout 600 --repeat until-pass:2 || status=1
DISPLAY=":$x_server_pool_first" QT_QPA_PLATFORM=xcb tests/core_tests --gtest_filter=file:window_helpers_test || status=1
exit $status
