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

# The window tests once more on a real X server without a window manager, where
# placement and focus are the program's own work (an offscreen run cannot show
# that): the end-to-end tests by their label, and the maximise helper.
if command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1440x900x24" env QT_QPA_PLATFORM=xcb bash -c \
    'ctest -L e2e -j 1 --output-on-failure --timeout 600 && tests/core_window_helpers_test'
else
  echo "test.sh: xvfb-run is missing; the pass on a real X server was skipped" >&2
  exit 1
fi
