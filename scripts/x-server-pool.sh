# Sourced by scripts/test.sh and scripts/test-sanitize.sh: a pool of X servers
# (Xvfb) without a window manager, where window placement and focus are the
# program's own work, for the window tests to run side by side, one server each.
# ctest hands the servers out as the resource "displays" ("id:d<display number>",
# read by tests/support/test_main.cpp).
#
#   start_x_server_pool <count>
#
# starts the servers and sets x_server_pool_spec (the file for ctest's
# --resource-spec-file) and x_server_pool_first (the first server's display
# number). The servers stop when the sourcing script exits. Fails when Xvfb is
# missing or a server does not start.

x_server_pool_pids=()
stop_x_server_pool() { [ ${#x_server_pool_pids[@]} -eq 0 ] || kill "${x_server_pool_pids[@]}" 2>/dev/null || true; }
trap stop_x_server_pool EXIT

start_x_server_pool() {
  local count=$1 k tries number
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "$(basename "$0"): Xvfb is missing; the tests on a real X server did not run" >&2
    return 1
  fi
  local pool
  pool=$(mktemp -d)
  for ((k = 0; k < count; k++)); do
    # The server picks a free display number and writes it to the given descriptor.
    Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$pool/$k" >/dev/null 2>&1 &
    x_server_pool_pids+=($!)
  done
  local displays=()
  for ((k = 0; k < count; k++)); do
    for ((tries = 0; tries < 100; tries++)); do
      [ -s "$pool/$k" ] && break
      sleep 0.1
    done
    number=$(tr -dc 0-9 <"$pool/$k")
    if [ -z "$number" ]; then
      echo "$(basename "$0"): an X server (Xvfb) did not start" >&2
      return 1
    fi
    displays+=("{\"id\": \"d$number\", \"slots\": 1}")
  done
  x_server_pool_first=$(tr -dc 0-9 <"$pool/0")
  x_server_pool_spec="$pool/displays.json"
  (IFS=,; echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [${displays[*]}]}]}") \
    >"$x_server_pool_spec"
}
