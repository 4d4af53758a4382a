#!/usr/bin/env bash
# Builds the benchmark programs in Release (build-release/, through ccache when
# it is installed) and runs them (by hand, not in CI). Arguments that name a
# benchmark (table_bench, ledger_bench ...) choose which are built and run
# (default: every one); the others are passed to each program (e.g. --large).
# Only the chosen programs and the libraries they link are built, never the
# tests. JOBS sets the number of parallel compile jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
all=()
for source in bench/*_bench.cpp; do
  all+=("$(basename "$source" .cpp)")
done
chosen=()
args=()
for arg in "$@"; do
  if [[ " ${all[*]} " == *" $arg "* ]]; then chosen+=("$arg"); else args+=("$arg"); fi
done
[ ${#chosen[@]} -gt 0 ] || chosen=("${all[@]}")
bash scripts/install-deps.sh --bench
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build-release -j "${JOBS:-$(nproc)}" --target "${chosen[@]}"
status=0
for name in "${chosen[@]}"; do
  echo "== $name"
  QT_QPA_PLATFORM=offscreen "build-release/bench/$name" ${args[@]+"${args[@]}"} || status=1
done
exit $status
