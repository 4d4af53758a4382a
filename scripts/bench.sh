#!/usr/bin/env bash
# Builds the benchmark programs in Release (build-release/, through ccache when
# it is installed) and runs every one of them (by hand, not in CI). Arguments
# are passed to each program (e.g. --large). JOBS sets the number of parallel
# compile jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --bench
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
# Only the benchmark programs and what they need, not the whole suite.
mapfile -t benches < <(ninja -C build-release -t targets all | sed -n 's/^\([A-Za-z0-9_]*_bench\): .*/\1/p' | grep -v '^cmake_' | sort -u)
cmake --build build-release -j "${JOBS:-$(nproc)}" --target "${benches[@]}"
for name in "${benches[@]}"; do
  b="build-release/bench/$name"
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $name"
  QT_QPA_PLATFORM=offscreen "$b" "$@"
done
