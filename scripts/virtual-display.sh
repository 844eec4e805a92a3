# Sourced by the test scripts. start_virtual_display FIRST LAST starts an Xvfb
# of our own on a free display number in FIRST..LAST when there is no display,
# exports DISPLAY, and stops it when the script exits.
XVFB_PID=""
stop_xvfb() { if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi; }

start_virtual_display() {
  local first=$1 last=$2 n
  trap stop_xvfb EXIT
  if [ -n "${DISPLAY:-}" ] || ! command -v Xvfb >/dev/null; then return 0; fi
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    sleep 1
    if kill -0 "$XVFB_PID" 2>/dev/null; then export DISPLAY=":$n"; return 0; fi
    XVFB_PID=""
  done
}
