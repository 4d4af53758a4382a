#!/usr/bin/env bash
# Fails when a line changed since the commit in scripts/format-baseline is not
# formatted as .clang-format says, naming the files and lines clang-format
# would change. Whole files are not checked: older lines keep their form.
set -euo pipefail
cd "$(dirname "$0")/.."
base="$(tr -d '[:space:]' < scripts/format-baseline)"
if ! git cat-file -e "${base}^{commit}" 2>/dev/null; then
  # A shallow clone cannot tell which lines changed: say so rather than fail the run.
  echo "check-format: the baseline commit $base is not in this clone (fetch the full history); not checked" >&2
  exit 0
fi
if ! command -v git-clang-format >/dev/null 2>&1 && ! git clang-format -h >/dev/null 2>&1; then
  echo "check-format: git clang-format is missing (scripts/install-deps.sh installs clang-format)" >&2
  exit 1
fi
# Against the working tree, so that lines not committed yet are checked too.
diff="$(git clang-format --diff --extensions c,cc,cpp,cxx,h,hpp "$base" -- src tests tools bench 2>&1 || true)"
case "$diff" in
  "" | "no modified files to format" | "clang-format did not modify any files") exit 0 ;;
esac
echo "check-format: lines changed since $base are not formatted (git clang-format $base fixes them):" >&2
printf '%s\n' "$diff" | awk '
  /^\+\+\+ b\// { file = substr($0, 7); next }
  /^@@/ { split($3, range, ","); sub(/^\+/, "", range[1]); print "  " file ":" range[1] }
' >&2
printf '%s\n' "$diff" >&2
exit 1
