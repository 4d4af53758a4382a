#!/usr/bin/env bash
# Fails when a C++ source of the tree is not formatted as .clang-format says,
# naming each file and the lines clang-format would change
# (clang-format -i <file> mends them). Every tracked or new file under src,
# tests, tools and bench is checked, whatever its age.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -co --exclude-standard -- src tests tools bench |
  grep -E '\.(c|cc|cpp|cxx|h|hpp)$' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
[ ${#files[@]} -gt 0 ] || exit 0
# --dry-run prints a warning per place it would change; the files are left as they are.
report="$(printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$(nproc)" clang-format --style=file --dry-run 2>&1 || true)"
[ -z "$report" ] && exit 0
echo "check-format: these files are not formatted (clang-format -i <file> mends them):" >&2
printf '%s\n' "$report" | grep -oE '^[^:]+:[0-9]+' | sort -u -t: -k1,1 -k2,2n | sed 's/^/  /' >&2
exit 1
