# An X server of the test's own, for the tests that drive real windows.
# Sourced:
#
#   source tests/xvfb.sh
#   xvfb_start || fail "Xvfb did not start"   # exports DISPLAY
#   ...
#   xvfb_stop                                  # in the EXIT trap
#
# Xvfb first picks a free display itself. A display is only taken once a
# client has really connected to it: on a machine that shares its network
# with another X server, a display number can look free here while a
# client's connection to it reaches that other server and is refused. In
# that case, or if the server ends at once, the next numbers are tried,
# and what each server said goes to stderr.

XVFB_PID=""
XVFB_LOG=""
XVFB_NUMBER=""

# Starts Xvfb on display $1 (empty: one it picks) and waits until it names
# its display, whose number it leaves in XVFB_NUMBER.
xvfb_try() {
  local display_file _
  display_file=$(mktemp)
  # shellcheck disable=SC2086 # $1 is empty or one word, the display
  Xvfb ${1:+":$1"} -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
    3>"$display_file" >"$XVFB_LOG" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 300); do
    [ -s "$display_file" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  XVFB_NUMBER=$(tr -d '[:space:]' <"$display_file")
  rm -f "$display_file"
  [ -n "$XVFB_NUMBER" ]
}

# Whether display $1 takes a client: asks it for its screen's size.
xvfb_answers() {
  local _
  for _ in 1 2 3; do
    DISPLAY=":$1" timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.3
  done
  return 1
}

xvfb_start() {
  local candidate
  XVFB_LOG=$(mktemp)
  for candidate in "" $(seq 40 59); do
    if [ -n "$candidate" ]; then
      # Taken here (a lock file), or by a server whose socket is seen here.
      [ -e "/tmp/.X$candidate-lock" ] && continue
      grep -q "/tmp/\.X11-unix/X$candidate\$" /proc/net/unix 2>/dev/null && continue
    fi
    XVFB_NUMBER=""
    # Our own server must still run once a client got in: one that lost a
    # race for its display to another server ends, and the client reached
    # the other.
    if xvfb_try "$candidate" && xvfb_answers "$XVFB_NUMBER" && kill -0 "$XVFB_PID" 2>/dev/null; then
      DISPLAY=":$XVFB_NUMBER"
      export DISPLAY
      return 0
    fi
    echo "xvfb.sh: display :${XVFB_NUMBER:-${candidate:-?}} took no client; Xvfb said:" >&2
    sed 's/^/  /' "$XVFB_LOG" | tail -n 20 >&2
    xvfb_stop
  done
  return 1
}

# What the X server said, and whether it still runs, for a test's failure.
xvfb_report() {
  if [ -n "$XVFB_PID" ] && ! kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "  X server: ended"
  fi
  [ -s "$XVFB_LOG" ] && sed 's/^/  X server: /' "$XVFB_LOG" | tail -n 20
  return 0
}

# Ends the X server and waits for it to be gone: one still shutting down
# would remove the socket of the next test's server on the same display.
xvfb_stop() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
  rm -f "$XVFB_LOG"
  return 0
}
