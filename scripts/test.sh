#!/usr/bin/env bash
# Builds Tavrin and runs every test. Screenshots and PDFs that tests save for a
# person to look at land in build/test-output/.
# --sanitize: the sanitizer build and the fuzz targets instead (scripts/test-sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--sanitize" ]; then
  exec bash scripts/test-sanitize.sh
fi
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest -j "$(nproc)" --output-on-failure --timeout 600
