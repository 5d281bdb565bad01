#!/usr/bin/env bash
# The real program in a real X window: starts it under Xvfb from a fresh
# folder, drives it through the tab order with xdotool as a user would,
# and checks the track file it writes and the settings file it leaves.
#
#   e2e_window.sh PROGRAM [WINDOW_TESTS]
# WINDOW_TESTS, the QtTest program of the main window, is run on the same
# X server for the checks that depend on the real platform's fonts.
set -euo pipefail
program=$(readlink -f "$1")
window_tests=${2:+$(readlink -f "$2")}

# shellcheck source=SCRIPTDIR/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

work=$(mktemp -d)
app=""
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -n "${E2E_FAIL_SCREENSHOT:-}" ] && import -window root "$E2E_FAIL_SCREENSHOT" 2>/dev/null
  [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log" | tail -n 40
  exit 1
}

cp "$program" "$work/vanemark"
mkdir "$work/tracks"

xvfb_start || fail "Xvfb did not start"

# The id of the first visible window whose title matches, waiting for it.
wait_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}
# Answers a message box: focus it, check nothing else, press Return. There
# is no window manager to give the focus back to the main window, so this
# does, as a desktop would.
main=""
answer() {
  local box
  box=$(wait_window "$1") || fail "no '$1' box"
  xdotool windowfocus --sync "$box"
  sleep 0.2
  xdotool key Return
  sleep 0.3
  if [ -n "$main" ]; then xdotool windowfocus --sync "$main" 2>/dev/null || true; sleep 0.2; fi
}

cd "$work"
QT_QPA_PLATFORM=xcb ./vanemark >"$work/app.log" 2>&1 &
app=$!

answer '^Warning$'  # OziExplorer NOT found
main=$(wait_window '^Vanemark  v1\.0\.0\.1$') || fail "no main window with the caption"
xdotool windowfocus --sync "$main"
sleep 0.3

# From the selected form (DD) through the tab order.
xdotool key Tab; xdotool type --delay 30 '3390000S'
xdotool key Tab; xdotool type --delay 30 '01840000E'
xdotool key Tab; xdotool key ctrl+a; xdotool type --delay 30 '45'
xdotool key Tab; xdotool key ctrl+a; xdotool type --delay 30 '1000'
xdotool key Tab; xdotool type --delay 30 "$work/tracks"
xdotool key Tab                                   # the "..." button
xdotool key Tab; xdotool type --delay 30 'arrow.plt'
xdotool key Tab                                   # the load box stays clear
xdotool key Tab; sleep 0.2
[ -n "${E2E_SCREENSHOT:-}" ] && import -window "$main" "$E2E_SCREENSHOT"
xdotool key space                                 # Create
answer '^Information$'

track="$work/tracks/arrow.plt"
[ -f "$track" ] || fail "no track file written"
[ "$(wc -l < "$track")" -eq 14 ] || fail "track file has $(wc -l < "$track") lines"
line5=$(sed -n 5p "$track" | tr -d '\r')
expected=$(printf '0,1,255,Arrow pointing 45\xb0                 ,1,10,0,255')
[ "$line5" = "$expected" ] || fail "track line: $line5"
sed -n 7p "$track" | grep -q '^ -33.900000,  18.400000,1, -777.0,' || fail "tip line: $(sed -n 7p "$track")"
gpsbabel -t -i ozi -f "$track" -o unicsv -F "$work/check.csv" || fail "gpsbabel cannot read the file"
[ "$(grep -c -- '-33\.9' "$work/check.csv")" -ge 2 ] || fail "gpsbabel read: $(cat "$work/check.csv")"

# F1 shows the help; its Close button closes it.
xdotool windowfocus --sync "$main"; sleep 0.2
xdotool key F1
help=$(wait_window '^Halocast Help$') || fail "F1 showed no help window"
[ -n "${E2E_SCREENSHOT:-}" ] && import -window "$help" "${E2E_SCREENSHOT%.png}-help.png"
xdotool windowfocus --sync "$help"; sleep 0.2
sleep 0.3; xdotool key alt+c
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Halocast Help$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Halocast Help$' >/dev/null 2>&1 && fail "help window did not close"

# Close through File > Exit; the settings are written beside the program.
xdotool windowfocus --sync "$main"; sleep 0.2
xdotool key alt+f; sleep 0.3; xdotool key x
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "program did not end after File > Exit"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || fail "program ended with status $status"
settings="$work/Halocast.Cfg"
[ -f "$settings" ] || fail "no settings file"
[ "$(stat -c %s "$settings")" -eq 340 ] || fail "settings file has $(stat -c %s "$settings") bytes"
# Length 1000 and heading 45 at offsets 328 and 332, little-endian.
[ "$(od -An -tu4 -j328 -N8 "$settings" | tr -s ' ')" = " 1000 45" ] || fail "length/heading: $(od -An -tu4 -j328 -N8 "$settings")"
[ "$(dd if="$settings" bs=1 skip=259 count=9 2>/dev/null)" = "arrow.plt" ] || fail "file name not stored"

# No error box may be open (or opening) now.
no_error_box() {
  sleep 0.5
  if xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; then fail "an error box: $1"; fi
}

# Second start, in the DMM form as stored: the boxes show the tip, so
# tabbing through them raises nothing.
printf '\x01\x00\x00\x00' | dd of="$settings" bs=1 seek=324 conv=notrunc 2>/dev/null
first_track=$(sha256sum <"$track")
mkdir "$work/tracks2"
QT_QPA_PLATFORM=xcb ./vanemark >"$work/app.log" 2>&1 &
app=$!
main=""
answer '^Warning$'
main=$(wait_window '^Vanemark  v1\.0\.0\.1$') || fail "no main window at the second start"
xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key Tab; xdotool key Tab; xdotool key Tab
no_error_box "tabbing through the untouched DMM boxes"

# A DMM position, then a new folder typed and Create by its accelerator
# with the focus still in the folder box: the new folder is used.
xdotool key shift+Tab; xdotool key shift+Tab
xdotool type --delay 30 '335400000S'
xdotool key Tab; xdotool type --delay 30 '0182400000E'
xdotool key Tab; xdotool key Tab
xdotool key Tab; xdotool key ctrl+a; xdotool type --delay 30 "$work/tracks2"
sleep 0.3; xdotool key alt+c
answer '^Information$'
[ -f "$work/tracks2/arrow.plt" ] || fail "Alt+C did not write into the folder typed before it"
[ "$(sha256sum <"$track")" = "$first_track" ] || fail "Alt+C overwrote the file in the old folder"
sed -n 7p "$work/tracks2/arrow.plt" | grep -q '^ -33.900000,  18.400000,1,' || fail "DMM tip: $(sed -n 7p "$work/tracks2/arrow.plt")"

# A new name typed, and Alt+C with the focus still in the name box.
xdotool key Tab; xdotool key Tab; xdotool key ctrl+a; xdotool type --delay 30 'second.plt'
sleep 0.3; xdotool key alt+c
answer '^Information$'
[ -f "$work/tracks2/second.plt" ] || fail "Alt+C did not write under the name typed before it"
xdotool windowfocus --sync "$main"; sleep 0.2
xdotool key alt+f; sleep 0.3; xdotool key x
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "program did not end the second time"
wait "$app" || true
app=""
[ "$(dd if="$settings" bs=1 skip=259 count=10 2>/dev/null)" = "second.plt" ] || fail "the name typed was not kept"

# The window's own checks that depend on the platform's fonts, on this
# X server.
if [ -n "$window_tests" ]; then
  QT_QPA_PLATFORM=xcb "$window_tests" positionBoxesShowTheirWholeText >"$work/fit.log" 2>&1 ||
    { cat "$work/fit.log"; fail "position boxes cut their text in the real window"; }
fi
echo "1 passed, 0 failed"
