#!/usr/bin/env bash
# Runs one test program of the sanitizer build (its command line as given) and
# runs it again, at most twice, when it failed in exactly one way: every test
# in it passed and LeakSanitizer then stopped at exit with "LeakSanitizer has
# encountered a fatal error" before it could look for leaks (scripts/test-sanitize.sh
# turns off the cause it knows, clang 14's reading of dynamic thread-local
# blocks; this is for any other): that run checked nothing, and the next one
# checks everything. Any other failure, a leak reported, an error of
# AddressSanitizer or UndefinedBehaviorSanitizer or a failed test among them,
# ends the run as it is, so a real leak still fails it.
# Every report of a sanitizer it sees (a leak, an error of AddressSanitizer or
# UndefinedBehaviorSanitizer) is also added to the file SANITIZER_REPORTS names,
# when set, with the command that made it: a window test that ctest runs again
# after a failure cannot hide a report of its first run there.
# scripts/test-sanitize.sh sets it as the test programs' launcher.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
report_pattern='ERROR: LeakSanitizer: detected memory leaks|ERROR: AddressSanitizer|runtime error:'
for attempt in 1 2 3; do
  "$@" >"$out" 2>&1
  status=$?
  cat "$out"
  if [ -n "${SANITIZER_REPORTS:-}" ] && grep -Eq "$report_pattern" "$out"; then
    {
      echo "== $*"
      grep -E -m 5 "$report_pattern" "$out"
    } >>"$SANITIZER_REPORTS"
  fi
  [ "$status" -eq 0 ] && exit 0
  if [ "$attempt" -lt 3 ] &&
    grep -q "LeakSanitizer has encountered a fatal error" "$out" &&
    grep -q "^\[  PASSED  \]" "$out" &&
    ! grep -q "^\[  FAILED  \]" "$out" &&
    ! grep -Eq "$report_pattern" "$out"; then
    echo "lsan-tracer-rerun: LeakSanitizer stopped at exit before its leak check, every test passed; running again" >&2
    continue
  fi
  exit "$status"
done
