# Sourced by scripts/test.sh and scripts/test-sanitize.sh: a pool of X servers
# (Xvfb) for the window tests to run side by side, one server each. ctest hands
# them out as three resources ("id:d<display number>", read by
# tests/support/test_main.cpp):
#   "displays"       bare servers without a window manager, where window placement
#                    and focus are the program's own work (as scripts/run.sh starts it);
#   "desktops"       servers with a small standard window manager (openbox) and a
#                    task bar (tint2) at the screen's foot, as a user's desktop runs it;
#   "xfce_desktops"  the same with Xfce's window manager (xfwm4, in a D-Bus session of
#                    its own for its settings daemon) in place of openbox.
#
#   start_x_server_pool <count>
#
# starts <count> servers of each kind and sets x_server_pool_resources (the file that
# lists the displays ctest hands out to the window tests) and x_server_pool_first (the
# first bare server's display number). The servers stop when the sourcing script exits. Fails when
# Xvfb, a window manager or tint2 is missing or a server does not start.

x_server_pool_pids=()
stop_x_server_pool() { [ ${#x_server_pool_pids[@]} -eq 0 ] || kill -- "${x_server_pool_pids[@]}" 2>/dev/null || true; }
trap stop_x_server_pool EXIT

# Waits until the root window of display :$1 has the property $2 (at most 10 s).
x_server_pool_await_property() {
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    DISPLAY=":$1" xprop -root "$2" 2>/dev/null | grep -qv "not found" && return 0
    sleep 0.1
  done
  return 1
}

start_x_server_pool() {
  local count=$1 k tries number tool
  for tool in Xvfb xprop openbox xfwm4 dbus-run-session tint2; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$(basename "$0"): $tool is missing; the tests on a real X server did not run" >&2
      return 1
    fi
  done
  local pool
  pool=$(mktemp -d)
  # Servers 0..count-1 stay bare; count..2*count-1 get openbox, 2*count..3*count-1 xfwm4.
  for ((k = 0; k < 3 * count; k++)); do
    # The server picks a free display number and writes it to the given descriptor.
    # Without a reset when the last client goes: a test connecting while a bare server resets
    # after the one before would be dropped before its connection is answered.
    Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp -noreset 3>"$pool/$k" >/dev/null 2>&1 &
    x_server_pool_pids+=($!)
  done
  local displays=() desktops=() xfce_desktops=() manager area
  for ((k = 0; k < 3 * count; k++)); do
    for ((tries = 0; tries < 100; tries++)); do
      [ -s "$pool/$k" ] && break
      sleep 0.1
    done
    number=$(tr -dc 0-9 <"$pool/$k")
    if [ -z "$number" ]; then
      echo "$(basename "$0"): an X server (Xvfb) did not start" >&2
      return 1
    fi
    if ((k < count)); then
      displays+=("{\"id\": \"d$number\", \"slots\": 1}")
      continue
    fi
    # The window manager and its task bar keep their caches and settings in the pool's folder.
    mkdir -p "$pool/home$k"
    if ((k < 2 * count)); then
      manager=openbox
      HOME="$pool/home$k" XDG_CONFIG_HOME="$pool/home$k" XDG_CACHE_HOME="$pool/home$k" DISPLAY=":$number" \
        openbox --sm-disable >/dev/null 2>&1 &
      x_server_pool_pids+=($!)
    else
      # xfwm4 reads its settings through xfconfd on a session bus: a bus of its own, in a
      # process group of its own so that stopping the pool ends the bus too.
      manager=xfwm4
      HOME="$pool/home$k" XDG_CONFIG_HOME="$pool/home$k" XDG_CACHE_HOME="$pool/home$k" DISPLAY=":$number" \
        NO_AT_BRIDGE=1 setsid dbus-run-session -- xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 &
      x_server_pool_pids+=("-$!")
    fi
    if ! x_server_pool_await_property "$number" _NET_SUPPORTING_WM_CHECK; then
      echo "$(basename "$0"): the window manager ($manager) did not start on :$number" >&2
      return 1
    fi
    HOME="$pool/home$k" XDG_CONFIG_HOME="$pool/home$k" XDG_CACHE_HOME="$pool/home$k" DISPLAY=":$number" \
      tint2 >/dev/null 2>&1 &
    x_server_pool_pids+=($!)
    # The task bar is up once the work area is set and leaves room for it.
    for ((tries = 0; tries < 200; tries++)); do
      area=$(DISPLAY=":$number" xprop -root _NET_WORKAREA 2>/dev/null)
      [[ $area == *CARDINAL* && $area != *"1440, 900"* ]] && break
      sleep 0.1
    done
    if ((k < 2 * count)); then
      desktops+=("{\"id\": \"d$number\", \"slots\": 1}")
    else
      xfce_desktops+=("{\"id\": \"d$number\", \"slots\": 1}")
    fi
  done
  x_server_pool_first=$(tr -dc 0-9 <"$pool/0")
  x_server_pool_resources="$pool/displays.json"
  (IFS=,; echo "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [${displays[*]}], \"desktops\": [${desktops[*]}], \"xfce_desktops\": [${xfce_desktops[*]}]}]}") \
    >"$x_server_pool_resources"
}
