#!/usr/bin/env bash
# Installs what is missing, configures and builds Tavrin into ./build (used by
# run.sh and test.sh), through ccache when it is installed. Arguments name the
# targets to build (default: everything, the tests included). BUILD_TYPE sets
# the CMake build type (default RelWithDebInfo); DEBUG_INFO=OFF leaves out the
# debug information (CI, where nobody steps through the code); UNITY=OFF
# compiles file by file instead of in batches (quicker to rebuild after editing
# one file, slower from cold); JOBS the number of parallel compile jobs
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  # Paths below the checkout are hashed relative to it, so copies of the tree share the cache.
  export CCACHE_BASEDIR="$PWD"
  # Precompiled headers are cached too; their time stamps and defines may differ.
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DTAVRIN_DEBUG_INFO="${DEBUG_INFO:-ON}" -DTAVRIN_UNITY="${UNITY:-ON}" "${launcher[@]}" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build build -j "${JOBS:-$(nproc)}" "${targets[@]}"
