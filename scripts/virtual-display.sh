# Sourced by the test scripts. start_virtual_display FIRST LAST starts an Xvfb
# of our own on a free display number in FIRST..LAST when there is no display,
# exports DISPLAY, and stops it when the script exits.
#
# start_focus_display FIRST LAST starts one more, for the tests that follow
# the window system's keyboard focus (karvex_focus_tests), and exports
# KARVEX_FOCUS_DISPLAY: there no other test's window takes the focus, so they
# run beside the rest of the suite instead of alone. Its screen is as wide as
# the plug-in window can be (2760), so the tests that read back what a window
# shows read all of it at every width.
XVFB_PIDS=()
stop_xvfb() {
  local pid
  for pid in "${XVFB_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  XVFB_PIDS=()
}

# start_xvfb FIRST LAST [SCREEN]: starts one on a free number, its screen
# SCREEN (1920x1200x24 unless given), and sets STARTED_DISPLAY to it (":N");
# leaves STARTED_DISPLAY as it was when none could start.
start_xvfb() {
  local first=$1 last=$2 screen=${3:-1920x1200x24} n pid
  command -v Xvfb >/dev/null || return 0
  trap stop_xvfb EXIT
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    sleep 1
    if kill -0 "$pid" 2>/dev/null; then XVFB_PIDS+=("$pid"); STARTED_DISPLAY=":$n"; return 0; fi
  done
}

start_virtual_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  STARTED_DISPLAY=""
  start_xvfb "$1" "$2"
  if [ -n "$STARTED_DISPLAY" ]; then export DISPLAY=$STARTED_DISPLAY; fi
}

start_focus_display() {
  if [ -n "${KARVEX_FOCUS_DISPLAY:-}" ]; then return 0; fi
  STARTED_DISPLAY=""
  start_xvfb "$1" "$2" 2760x1200x24
  if [ -n "$STARTED_DISPLAY" ]; then export KARVEX_FOCUS_DISPLAY=$STARTED_DISPLAY; fi
}
