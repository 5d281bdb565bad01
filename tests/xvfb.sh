# An X server of the test's own, for the tests that drive real windows.
# Sourced:
#
#   source tests/xvfb.sh
#   xvfb_start || fail "Xvfb did not start"   # exports DISPLAY
#   ...
#   xvfb_stop                                  # in the EXIT trap
#
# Xvfb picks a free display itself and names it once it accepts clients.

XVFB_PID=""

xvfb_start() {
  local display_file _
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 300); do [ -s "$display_file" ] && break; sleep 0.1; done
  if [ ! -s "$display_file" ]; then
    rm -f "$display_file"
    return 1
  fi
  DISPLAY=":$(tr -d '[:space:]' <"$display_file")"
  export DISPLAY
  rm -f "$display_file"
}

# Ends the X server and waits for it to be gone: one still shutting down
# would remove the socket of the next test's server on the same display.
xvfb_stop() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
  return 0
}
