#!/usr/bin/env bash
# Builds in Release and runs every benchmark in bench/ (by hand, not in CI).
# JOBS sets the number of parallel compile jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --bench
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BUILD_TESTS=OFF >/dev/null
cmake --build build-release -j "${JOBS:-$(nproc)}"
# Only the benchmark programs: the folder also holds CMake's own sub-folders.
for b in build-release/bench/*_bench; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b"
done
