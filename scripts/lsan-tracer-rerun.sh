#!/usr/bin/env bash
# Runs one test program of the sanitizer build (its command line as given) and
# runs it again, at most twice, when it failed in exactly one way: every test
# in it passed and LeakSanitizer then stopped at exit with "LeakSanitizer has
# encountered a fatal error" before it could look for leaks. clang 14's
# runtime takes the thread-local block of a library for glibc's old layout now
# and then and its tracer crashes on the garbage bounds ("Tracer caught signal
# 11" with LSAN_OPTIONS=verbosity=1): that run checked nothing, and the next
# one checks everything. Any other failure, a leak reported, an error of
# AddressSanitizer or UndefinedBehaviorSanitizer or a failed test among them,
# ends the run as it is, so a real leak still fails it.
# scripts/test-sanitize.sh sets it as the test programs' launcher.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2 3; do
  "$@" >"$out" 2>&1
  status=$?
  cat "$out"
  [ "$status" -eq 0 ] && exit 0
  if [ "$attempt" -lt 3 ] &&
    grep -q "LeakSanitizer has encountered a fatal error" "$out" &&
    grep -q "^\[  PASSED  \]" "$out" &&
    ! grep -q "^\[  FAILED  \]" "$out" &&
    ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$out" &&
    ! grep -q "ERROR: AddressSanitizer" "$out" &&
    ! grep -q "runtime error:" "$out"; then
    echo "lsan-tracer-rerun: LeakSanitizer stopped at exit before its leak check, every test passed; running again" >&2
    continue
  fi
  exit "$status"
done
