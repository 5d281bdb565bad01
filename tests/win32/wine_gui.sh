# Drives a Windows program's real window under Wine, headless: an X server
# of its own (Xvfb), a Wine prefix of its own, xdotool for keys, and a
# shutdown that leaves nothing running. Sourced by the window tests:
#
#   source tests/win32/wine_gui.sh
#   trap wine_gui_stop EXIT
#   wine_gui_display                   # Xvfb on a free display; exports DISPLAY
#   wine_gui_prefix "$work/prefix"     # exports WINEPREFIX, made on first use
#   wine_gui_start program.exe ARGS    # in the background, output to $WINE_GUI_LOG
#   main=$(wine_gui_window '^Title$')  # waits for a visible window, gives its id
#   wine_gui_type "$main" 'text'; wine_gui_key "$main" alt+s
#   wine_gui_answer '^Title$'          # a message box: focus it, press Return
#   wine_gui_wait_exit 30              # the program's exit status
#   wine_gui_time_to_window '^Title$' program.exe   # seconds to its window, seen from X
#   wine_gui_time_whole 9 a.exe b.exe  # median whole runs (VANEMARK_EXIT_WHEN_SHOWN)
#   wine_gui_windows_path /tmp/x       # Z:\tmp\x, the name Windows programs use
#
# WINE_GUI_WINE names the loader, by default the one for the program's
# kind (wine_gui_loader): the 32-bit one exists only inside
# scripts/win32_route.sh exec. Each wait gives up after WINE_GUI_TIMEOUT
# seconds (60 unless set).

# shellcheck source=SCRIPTDIR/../xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"

WINE_GUI_TIMEOUT=${WINE_GUI_TIMEOUT:-60}
WINE_GUI_APP=""
WINE_GUI_WORK=""
WINE_GUI_LOG=/dev/null

# No desktop menus or file associations, no Mono or Gecko installers, no
# debug chatter.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export WINEDEBUG="${WINEDEBUG:--all}"

wine_gui_fail() {
  echo "FAIL: $*" >&2
  if [ -s "$WINE_GUI_LOG" ]; then sed 's/^/  program: /' "$WINE_GUI_LOG" | tail -n 20 >&2; fi
  if [ -n "$WINE_GUI_APP" ]; then
    if kill -0 "$WINE_GUI_APP" 2>/dev/null; then
      echo "  program: still running" >&2
    else
      # Its status is known only outside the $(...) a wait may run in.
      local status=0
      wait "$WINE_GUI_APP" 2>/dev/null || status=$?
      if [ "$status" = 127 ]; then
        echo "  program: ended" >&2
      else
        echo "  program: ended with $status" >&2
      fi
    fi
  fi
  wine_gui_shown_windows >&2
  xvfb_report >&2
  return 1
}

# The titles of the windows shown on the display, for a failure's report.
wine_gui_shown_windows() {
  local id
  [ -n "${DISPLAY:-}" ] || return 0
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null | head -n 20); do
    echo "  shown: '$(xdotool getwindowname "$id" 2>/dev/null)'"
  done
  return 0
}

# The Wine loader for a Windows program: 32-bit or 64-bit, read off its PE
# header's machine field.
wine_gui_loader() {
  local at machine
  at=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
  machine=$(od -An -t x2 -j $((at + 4)) -N 2 "$1" | tr -d ' ')
  case $machine in
    014c) echo /usr/lib/wine/wine ;;
    8664) echo /usr/lib/wine/wine64 ;;
    *) wine_gui_fail "$1 is not a 32-bit or 64-bit x86 Windows program"; return 1 ;;
  esac
}

# Windows' name for a path here: Wine's drive Z: is the root.
wine_gui_windows_path() { echo "Z:${1//\//\\}"; }

wine_gui_work() {
  [ -n "$WINE_GUI_WORK" ] || WINE_GUI_WORK=$(mktemp -d)
}

# Starts Xvfb on a display it picks itself, once it accepts clients.
wine_gui_display() {
  xvfb_start || { wine_gui_fail "Xvfb did not start"; return 1; }
}

# Uses (and makes, the first time) the prefix DIR.
wine_gui_prefix() {
  export WINEPREFIX=$1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w
    [ -f "$WINEPREFIX/system.reg" ] || { wine_gui_fail "Wine could not make the prefix $WINEPREFIX"; return 1; }
  fi
}

# Starts PROGRAM with ARGS in the background, from the current folder.
wine_gui_start() {
  wine_gui_work
  WINE_GUI_LOG=$WINE_GUI_WORK/program.log
  local wine=${WINE_GUI_WINE:-}
  [ -n "$wine" ] || wine=$(wine_gui_loader "$1") || return 1
  "$wine" "$@" >"$WINE_GUI_LOG" 2>&1 &
  WINE_GUI_APP=$!
}

# The id of the first visible window whose title matches the extended
# regular expression, once there is one.
wine_gui_window() {
  local id deadline=$((SECONDS + WINE_GUI_TIMEOUT))
  while [ "$SECONDS" -le "$deadline" ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  wine_gui_fail "no visible window titled '$1' after $WINE_GUI_TIMEOUT s"
}

# Gives WINDOW the keyboard focus; Wine takes a moment to follow.
wine_gui_focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.3
}

wine_gui_type() {
  wine_gui_focus "$1"
  xdotool type --delay 40 "$2"
}

wine_gui_key() {
  local window=$1
  shift
  wine_gui_focus "$window"
  xdotool key --delay 80 "$@"
}

# Answers the message box titled REGEX with KEY (Return unless given).
wine_gui_answer() {
  local box
  box=$(wine_gui_window "$1") || return 1
  wine_gui_key "$box" "${2:-Return}"
  sleep 0.3
}

# Waits for the program to end; gives its exit status, or fails after
# SECONDS (WINE_GUI_TIMEOUT unless given).
wine_gui_wait_exit() {
  local deadline=$((SECONDS + ${1:-$WINE_GUI_TIMEOUT}))
  while kill -0 "$WINE_GUI_APP" 2>/dev/null; do
    if [ "$SECONDS" -gt "$deadline" ]; then
      wine_gui_fail "the program is still running after ${1:-$WINE_GUI_TIMEOUT} s"
      return 1
    fi
    sleep 0.1
  done
  local status=0
  wait "$WINE_GUI_APP" || status=$?
  WINE_GUI_APP=""
  return "$status"
}

# Seconds from starting PROGRAM (with ARGS) to its first visible window
# titled REGEX, printed with millisecond digits; the program is then ended.
# The prefix's wineserver is started first and kept, so that no measurement
# pays for its start.
wine_gui_time_to_window() {
  local title=$1
  shift
  local start end
  /usr/lib/wine/wineserver -p 2>/dev/null || true
  start=$(date +%s%N)
  wine_gui_start "$@"
  wine_gui_window "$title" >/dev/null || return 1
  end=$(date +%s%N)
  wine_gui_kill_program
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}

# Ends the program alone: its Unix process is the Windows process.
wine_gui_kill_program() {
  if [ -n "$WINE_GUI_APP" ]; then
    kill "$WINE_GUI_APP" 2>/dev/null || true
    wait "$WINE_GUI_APP" 2>/dev/null || true
    WINE_GUI_APP=""
  fi
}

# Times whole runs of each PROGRAM under Wine, each closing itself once its
# window is shown (VANEMARK_EXIT_WHEN_SHOWN=1): one run of each to warm the
# caches, then RUNS runs of each, taking turns so that all see the same load.
# Prints "SECONDS PROGRAM" for each, the median run. The prefix's wineserver
# is kept running meanwhile, so that no run pays for its start.
wine_gui_time_whole() {
  local runs=$1
  shift
  local program wine start end i
  local -A times=()
  /usr/lib/wine/wineserver -p
  for i in $(seq 0 "$runs"); do
    for program in "$@"; do
      wine=${WINE_GUI_WINE:-}
      [ -n "$wine" ] || wine=$(wine_gui_loader "$program") || return 1
      start=$(date +%s%N)
      if ! VANEMARK_EXIT_WHEN_SHOWN=1 timeout "$WINE_GUI_TIMEOUT" "$wine" "$program" >/dev/null 2>&1; then
        wine_gui_fail "$program did not close itself with 0 after showing its window"
        /usr/lib/wine/wineserver -k
        return 1
      fi
      end=$(date +%s%N)
      [ "$i" -eq 0 ] || times[$program]+="$((end - start)) "
    done
  done
  /usr/lib/wine/wineserver -k
  for program in "$@"; do
    tr ' ' '\n' <<<"${times[$program]}" | grep . | sort -n |
      awk -v p="$program" '{ t[NR] = $1 } END { m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.3f %s\n", m / 1e9, p }'
  done
}

# Ends the program and everything of the prefix's, without waiting for a
# polite close.
wine_gui_end_program() {
  # Nothing to end is no failure, also for a caller under "set -e".
  if [ -n "${WINEPREFIX:-}" ]; then /usr/lib/wine/wineserver -k 2>/dev/null || true; fi
  wine_gui_kill_program
  return 0
}

# Ends the program, the prefix's wineserver and the X server, waiting for
# each: a server still shutting down would remove the socket of the next
# test's server on the same display.
wine_gui_stop() {
  wine_gui_end_program
  if [ -n "${WINEPREFIX:-}" ]; then /usr/lib/wine/wineserver -w 2>/dev/null || true; fi
  xvfb_stop
  [ -z "$WINE_GUI_WORK" ] || rm -rf "$WINE_GUI_WORK"
  WINE_GUI_WORK=""
  return 0
}
