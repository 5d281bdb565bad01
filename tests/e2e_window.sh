#!/usr/bin/env bash
# The real program in a real X window: starts it under Xvfb from a fresh
# folder, drives it through the tab order with xdotool as a user would,
# and checks the track file it writes and the settings file it leaves,
# and what "Open in map program" hands to a desktop of the test's own.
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
  xvfb_report
  exit 1
}

cp "$program" "$work/vanemark"
mkdir "$work/tracks"

# A desktop of the test's own, as a user's without a desktop environment
# (xdg-open on its own): the package's MIME type for track files, and a
# stand-in map program and text editor that write down each file they are
# given, known to the desktop by their entries but not yet set as any
# type's program. A file handed over with no program set for its type
# would end up with $BROWSER, which writes it down too.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config BROWSER=$work/browser
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID
mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
cp "$(dirname "${BASH_SOURCE[0]}")/../packaging/vanemark-mime.xml" "$XDG_DATA_HOME/mime/packages/vanemark.xml"
update-mime-database "$XDG_DATA_HOME/mime"
for name in map-program text-editor browser; do
  cat >"$work/$name" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$work/$name.log"
EOF
  chmod +x "$work/$name"
done
for name in map-program text-editor; do
  cat >"$XDG_DATA_HOME/applications/test-$name.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Test $name
Exec=$work/$name %f
NoDisplay=true
EOF
done
# Nothing is opened before the box is ticked, nor when no program is set.
nothing_opened() {
  sleep 1
  [ -e "$work/map-program.log" ] && fail "$1: the map program was given $(cat "$work/map-program.log")"
  nothing_else "$1"
}
nothing_else() {
  [ -e "$work/text-editor.log" ] && fail "$1: the text editor was given $(cat "$work/text-editor.log")"
  [ -e "$work/browser.log" ] && fail "$1: \$BROWSER was given $(cat "$work/browser.log")"
  return 0
}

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
# The text of the message box titled $1: its label's text, selected by a
# triple click (Qt's labels in message boxes are selectable by the mouse)
# and read from the X selection while the box is open.
box_text() {
  local box
  box=$(wait_window "$1") || fail "no '$1' box"
  xdotool windowfocus --sync "$box"
  sleep 0.2
  xdotool mousemove --window "$box" 70 17 click --repeat 3 --delay 80 1
  sleep 0.3
  xclip -o -selection primary 2>/dev/null || true
}
# Checks the text of the box titled $1 and answers it.
expect_box() {
  local text
  text=$(box_text "$1")
  [ "$text" = "$2" ] || fail "the '$1' box says: $text
  expected: $2"
  answer "$1"
}
# No error box may be open (or opening) now.
no_error_box() {
  sleep 0.5
  if xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; then fail "an error box: $1"; fi
}

# Waits for the main window and sets $main to it. On Linux no box comes
# before it: the warning about OziExplorer belongs to the Windows program.
wait_main() {
  for _ in $(seq 300); do
    if xdotool search --onlyvisible --name '^(Warning|Error)$' >/dev/null 2>&1; then
      fail "a box at start: $(box_text '^(Warning|Error)$')"
    fi
    main=$(xdotool search --onlyvisible --name '^Vanemark  v1\.0\.0\.1$' 2>/dev/null | head -n 1 || true)
    [ -n "$main" ] && return 0
    sleep 0.1
  done
  fail "no main window with the caption"
}

cd "$work"
QT_QPA_PLATFORM=xcb ./vanemark >"$work/app.log" 2>&1 &
app=$!

wait_main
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
xdotool key Tab                                   # the map program box stays clear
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
nothing_opened "Create with the box clear"

# Back into the latitude box, whose typed position was taken when it was
# left: one digit typed over it and Escape give back what the box showed
# on entering, not the text it had before the position was typed.
xdotool windowfocus --sync "$main"; sleep 0.2
for _ in $(seq 8); do xdotool key shift+Tab; done   # from Create back to the latitude
sleep 0.2
xdotool type --delay 30 '7'; xdotool key Escape
xdotool key ctrl+a ctrl+c; sleep 0.3
latitude=$(xclip -o -selection clipboard 2>/dev/null || true)
[ "$latitude" = "33.90000° S" ] || fail "Escape in the latitude box gave back: $latitude"
xdotool key Tab; no_error_box "leaving the latitude box after Escape"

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

# Second start, in the DMM form as stored: the boxes show the tip, so
# tabbing through them raises nothing.
printf '\x01\x00\x00\x00' | dd of="$settings" bs=1 seek=324 conv=notrunc 2>/dev/null
first_track=$(sha256sum <"$track")
mkdir "$work/tracks2"
QT_QPA_PLATFORM=xcb ./vanemark >"$work/app.log" 2>&1 &
app=$!
main=""
wait_main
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

# "Open in map program" ticked, while no program is set for track files:
# the message says so, and nothing is opened.
saved="Your arrow has been saved as \"$work/tracks2"
xdotool key Tab; xdotool key space                # from the name box to the box, ticked
sleep 0.3; xdotool key alt+c
expect_box '^Information$' "$saved/second.plt\". No map program is set for such files (application/x-oziexplorer-track): open it yourself."
nothing_opened "no program set for track files"

# The stand-in map program set for track files and KML, and the text
# editor for text/plain: the track file and a KML file go to the map
# program as written, never to the editor; a text file goes nowhere.
xdg-mime default test-map-program.desktop application/x-oziexplorer-track application/vnd.google-earth.kml+xml
xdg-mime default test-text-editor.desktop text/plain
handed() {
  for _ in $(seq 100); do
    [ "$(tail -n 1 "$work/map-program.log" 2>/dev/null)" = "$1" ] && break
    sleep 0.1
  done
  [ "$(tail -n 1 "$work/map-program.log" 2>/dev/null)" = "$1" ] ||
    fail "the map program was not given $1: $(cat "$work/map-program.log" 2>/dev/null)"
  nothing_else "$1"
}
sleep 0.3; xdotool key alt+c
expect_box '^Information$' "$saved/second.plt\" and handed to the map program."
handed "$work/tracks2/second.plt"
head -n 1 "$work/tracks2/second.plt" | grep -q '^OziExplorer Track Point File' || fail "second.plt is no track file"
xdotool key shift+Tab; xdotool key ctrl+a; xdotool type --delay 30 'arrow.kml'
sleep 0.3; xdotool key alt+c
expect_box '^Information$' "$saved/arrow.kml\" and handed to the map program."
handed "$work/tracks2/arrow.kml"
grep -q '<kml' "$work/tracks2/arrow.kml" || fail "arrow.kml is no KML file"
xdotool key ctrl+a; xdotool type --delay 30 'arrow.txt'
sleep 0.3; xdotool key alt+c
expect_box '^Information$' "$saved/arrow.txt\". No map program is set for such files (text/plain): open it yourself."
sleep 1
[ "$(wc -l <"$work/map-program.log")" -eq 2 ] || fail "the map program was given: $(cat "$work/map-program.log")"
nothing_else "arrow.txt"
xdotool windowfocus --sync "$main"; sleep 0.2
xdotool key alt+f; sleep 0.3; xdotool key x
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "program did not end the second time"
wait "$app" || true
app=""
[ "$(dd if="$settings" bs=1 skip=259 count=9 2>/dev/null)" = "arrow.txt" ] || fail "the name typed was not kept"
[ "$(od -An -tu1 -j336 -N1 "$settings" | tr -d ' ')" = 1 ] || fail "the ticked box was not kept in its byte"

# The window's own checks that depend on the platform's fonts, on this
# X server.
if [ -n "$window_tests" ]; then
  QT_QPA_PLATFORM=xcb "$window_tests" positionBoxesShowTheirWholeText theLinuxWindowStartsWithoutAWarning \
    >"$work/fit.log" 2>&1 || { cat "$work/fit.log"; fail "a box or caption is cut in the real window"; }
fi
echo "1 passed, 0 failed"
