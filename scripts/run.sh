#!/usr/bin/env bash
# Builds Tavrin (the program and what it needs beside it, not the tests) and
# starts it. The program keeps its data beside the executable, or in the folder
# named by TAVRIN_HOME.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh tavrin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1440x900x24" build/bin/tavrin "$@"
fi
exec build/bin/tavrin "$@"
