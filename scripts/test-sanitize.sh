#!/usr/bin/env bash
# Builds Tavrin with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-sanitize, runs every test there (the window tests on X servers, as
# scripts/test.sh does), then each fuzz target of tests/fuzz
# for a short while (FUZZ_SECONDS each, default 10). Started by
# `scripts/test.sh --sanitize`. Every test runs even when some fail; the script
# fails when a test or a fuzz target did.
# JOBS sets the number of parallel compile jobs and tests (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --sanitize
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVRIN_SANITIZE=ON -DTAVRIN_BUILD_FUZZ=ON -DTAVRIN_BUILD_BENCH=OFF -DTAVRIN_UNITY="${UNITY:-ON}" "${launcher[@]}" \
  -DTAVRIN_TEST_LAUNCHER="$PWD/scripts/lsan-tracer-rerun.sh" >/dev/null
cmake --build build-sanitize -j "${JOBS:-$(nproc)}"

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# Leaks are checked at every test's exit. What Qt and the system libraries
# keep until exit on purpose (font and X caches, Qt's own statics) is named in
# scripts/leak-suppressions.txt, never the program's own code.
# intercept_tls_get_addr=0: clang 14's runtime (up to LLVM 16) takes a block
# of a library's dynamic thread-local storage whose address happens to lie at
# one offset in its page for glibc 2.19's layout, reads garbage bounds before
# it, and its leak check then crashes at exit ("Tracer caught signal 11") with
# nothing checked. Off, the runtime still scans those blocks: glibc keeps them
# on the heap, reached from each thread's own static block. A test program
# whose tests all passed and whose leak check still could not run runs again:
# scripts/lsan-tracer-rerun.sh, the test programs' launcher. It also notes
# every sanitizer report it sees in build-sanitize/sanitizer-reports.txt, and
# any report there fails the run, also one of a test that passed when run
# again.
asan_options="detect_leaks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export ASAN_OPTIONS="$asan_options:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/leak-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SANITIZER_REPORTS="$PWD/build-sanitize/sanitizer-reports.txt"
rm -f "$SANITIZER_REPORTS"
jobs="${JOBS:-$(nproc)}"
status=0
# As scripts/test.sh runs them: everything but the end-to-end tests offscreen,
# those on a pool of X servers, and the maximise helper on one of them.
(cd build-sanitize && QT_QPA_PLATFORM=offscreen ctest -LE e2e -j "$jobs" --output-on-failure --timeout 1200) ||
  status=1
# Without the strict string checks there: on X, libxkbcommon-x11 copies the
# keymap's names with strndup from buffers that end without a zero byte, as
# strndup allows, which those checks take for a read past the end.
# A window test that fails is run once more, as scripts/test.sh does: a
# sanitized program is two to three times slower, and on a loaded machine the
# window manager can take a focus request or a click late. A fault of the program
# fails both runs, and a sanitizer's report of either run fails the script below.
source scripts/x-server-pool.sh
start_x_server_pool "$jobs"
(cd build-sanitize && ASAN_OPTIONS="$asan_options" QT_QPA_PLATFORM=xcb ctest -L e2e -j "$jobs" \
  --resource-spec-file "$x_server_pool_resources" --output-on-failure --timeout 1200 --repeat until-pass:2) ||
  status=1
DISPLAY=":$x_server_pool_first" ASAN_OPTIONS="$asan_options" QT_QPA_PLATFORM=xcb \
  scripts/lsan-tracer-rerun.sh build-sanitize/tests/core_tests \
  --gtest_filter=file:window_helpers_test || status=1

# Each target starts from its seed files and keeps what it finds in a corpus of
# its own; a crash leaves the input in build-sanitize/fuzz-crashes/.
mkdir -p build-sanitize/fuzz-crashes
for f in build-sanitize/fuzz/*_fuzz; do
  [ -f "$f" ] && [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=build-sanitize/fuzz-corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d tests/fuzz/seeds/"${name%_fuzz}" ] && seeds=(tests/fuzz/seeds/"${name%_fuzz}")
  echo "== $name"
  if ! "$f" -max_total_time="${FUZZ_SECONDS:-10}" -artifact_prefix=build-sanitize/fuzz-crashes/"$name"- \
      "$corpus" "${seeds[@]}" \
      >build-sanitize/fuzz-crashes/"$name".log 2>&1; then
    tail -n 40 build-sanitize/fuzz-crashes/"$name".log
    status=1
  fi
done
if [ -s "$SANITIZER_REPORTS" ]; then
  echo "Sanitizer reports (also of tests that passed when run again):" >&2
  cat "$SANITIZER_REPORTS" >&2
  status=1
fi
exit $status
