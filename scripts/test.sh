#!/usr/bin/env bash
# Builds Tavrin and runs every test. Screenshots and PDFs that tests save for a
# person to look at land in build/test-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest -j "$(nproc)" --output-on-failure --timeout 600
