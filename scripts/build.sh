#!/usr/bin/env bash
# Installs what is missing, configures and builds Tavrin into ./build (used by
# run.sh and test.sh), through ccache when it is installed. BUILD_TYPE sets the
# CMake build type (default RelWithDebInfo); JOBS the number of parallel compile
# jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  # Paths below the checkout are hashed relative to it, so copies of the tree share the cache.
  export CCACHE_BASEDIR="$PWD"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" >/dev/null
cmake --build build -j "${JOBS:-$(nproc)}"
