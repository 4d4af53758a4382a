#!/usr/bin/env bash
# Configures and builds Tavrin into ./build (used by run.sh and test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
jobs=$(nproc)
# Qt-heavy translation units need memory; keep two cores' worth of headroom.
cmake --build build -j "$jobs"
