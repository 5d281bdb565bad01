#!/usr/bin/env bash
# The Windows program in real windows under Wine, on an Xvfb screen of its
# own, driven with xdotool as a user drives it, and read from outside with
# peek_window (the controls' texts, ticks and focus, the message boxes'
# texts). The files it writes are compared with those the Linux build
# writes for the same entries.
#
#   e2e_winui.sh PROGRAM PEEK FAKE_DLL REPLAY VERSION
# PROGRAM   vanemark.exe, x86-64 or i686
# PEEK      peek_window.exe (either kind: it reads the windows of both)
# FAKE_DLL  the stand-in oziapi.dll of the same kind as PROGRAM
# REPLAY    replay_window of the Linux build
# VERSION   the program's version, X.Y.Z.W, which its caption shows
#
# Each program runs under the Wine loader of its kind, read off its header:
# the 64-bit one, or the 32-bit one, which exists only inside
# scripts/win32_route.sh exec (whose Wine prefix has the 32-bit half).
#
# E2E_SCREENSHOTS=DIR keeps a screenshot of every window there (and of the
# screen when a check fails). E2E_WINEPREFIX=DIR uses that Wine prefix,
# made there when missing, instead of a new one in a temporary folder.
set -Eeuo pipefail
program=$(readlink -f "$1")
peek_exe=$(readlink -f "$2")
fake_dll=$(readlink -f "$3")
replay=$(readlink -f "$4")
version=$5
shots=${E2E_SCREENSHOTS:-}
if [ -n "$shots" ]; then mkdir -p "$shots" && shots=$(readlink -f "$shots"); fi

# shellcheck source=SCRIPTDIR/wine_gui.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_gui.sh"
wine=/usr/lib/wine/wine64
app_wine=$(wine_gui_loader "$program")
peek_wine=$(wine_gui_loader "$peek_exe")
for loader in "$app_wine" "$peek_wine"; do
  [ -x "$loader" ] || { echo "FAIL: no $loader here (the 32-bit one is inside scripts/win32_route.sh exec)"; exit 1; }
done
echo "vanemark.exe under $app_wine, peek_window.exe under $peek_wine"

work=$(mktemp -d /tmp/vanemark-e2e.XXXXXX)
unset FAKE_OZIAPI_FOUND FAKE_OZIAPI_CLICK FAKE_OZIAPI_CLICK_DELAY_MS FAKE_OZIAPI_LOG FAKE_OZIAPI_LOAD_RESULT

passed=0
trap 'wine_gui_stop; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  if [ -n "${DISPLAY:-}" ]; then
    import -window root "${shots:-/tmp}/e2e_winui-failure.png" 2>/dev/null &&
      echo "  screen: ${shots:-/tmp}/e2e_winui-failure.png"
  fi
  echo "$passed passed, 1 failed"
  exit 1
}
ok() {
  passed=$((passed + 1))
  echo "ok: $*"
}
# Any other command that fails ends the test with its line (not inside a
# command substitution, where an empty answer is an answer).
trap '[ "$BASH_SUBSHELL" -eq 0 ] && fail "line $LINENO: $BASH_COMMAND"' ERR

# The program's folder has a name beyond ASCII, as a user's folder may: the
# settings record keeps it in the ANSI code page (Windows-1252 here).
app_dir=$work/café
tracks=$work/tracks
mkdir -p "$app_dir" "$tracks/sub"
cp "$program" "$app_dir/vanemark.exe"
cp "$peek_exe" "$work/peek_window.exe"
: >"$tracks/readme.txt"
: >"$tracks/UPPER.PLT"
tracks_win=$(wine_gui_windows_path "$tracks")
log=$work/ozi.log
log_win=$(wine_gui_windows_path "$log")
caption="Vanemark  v$version"
caption_re="^Vanemark  v${version//./\\.}\$"

wine_gui_display || fail "Xvfb did not start"
wine_gui_prefix "${E2E_WINEPREFIX:-$work/prefix}" || fail "wineboot could not make the prefix"
# Windows draw their own captions and frames, as there is no window manager.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
# Tooltips in the colour Windows gives them (Wine's is white, as a window's).
"$wine" reg add 'HKCU\Control Panel\Colors' /v InfoWindow /d '255 255 225' /f >/dev/null 2>&1

# ---------------------------------------------------------------------------
# Helpers

# The controls of the window with this exact caption, one name=value a line.
# Nothing when no such window is shown (yet).
peek() { "$peek_wine" "$work/peek_window.exe" "$1" 2>/dev/null | tr -d '\r' || true; }
# A value from the last peek.
get() { sed -n "s/^$1=//p" <<<"$view" | head -n 1; }
# Reads the window until NAME holds VALUE (the window may still be busy).
expect() {
  local window=$1 name=$2 value=$3
  for _ in $(seq 40); do
    view=$(peek "$window")
    [ "$(get "$name")" = "$value" ] && return 0
    sleep 0.25
  done
  fail "$window: $name is '$(get "$name")', expected '$value'"
}
wait_gone() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
keys() {
  xdotool key --delay 120 "$@" || fail "xdotool could not press $*"
  sleep 0.2
}
typed() {
  xdotool type --delay 80 "$1" || fail "xdotool could not type $1"
  sleep 0.2
}
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }
# Reads the message box with this caption, checks its text, presses Return.
answer() {
  local caption=$1 text=$2 box
  box=$(wine_gui_window "^$caption\$") || fail "no '$caption' box (expected: $text)"
  expect "$caption" 'Static#65535' "$text"
  wine_gui_focus "$box"
  keys Return
  wait_gone "^$caption\$" || fail "the '$caption' box did not close"
  # The main window may be one of an earlier run's, gone by now.
  if [ -n "${main:-}" ]; then wine_gui_focus "$main" 2>/dev/null || true; fi
}
# Moves the focus with KEY until it is on NAME.
focus_to() {
  local name=$1 key=$2
  for _ in $(seq 14); do
    view=$(peek "$caption")
    [ "$(get focus)" = "$name" ] && return 0
    keys "$key"
  done
  fail "the focus never reached $name"
}
# Starts the program from its own folder.
start_app() {
  local here=$PWD
  cd "$app_dir"
  wine_gui_start vanemark.exe
  cd "$here"
}
# Waits for the program to end on its own and checks its exit status.
wait_end() {
  local status=0
  wine_gui_wait_exit 30 || status=$?
  [ -z "$WINE_GUI_APP" ] || fail "the program did not end: $1"
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
exit_by_menu() {
  wine_gui_focus "$main"
  keys alt+f
  sleep 0.3
  keys x
  wait_end "File > Exit"
}
# The track file with the creation time of each point (the day count and
# the date and time texts) masked.
masked() { sed -E '7,14s/^(([^,]*,){4})[^\r]*/\1TIME/' "$1"; }
same_track() {
  cmp <(masked "$1") <(masked "$2") || fail "$2 differs from the Linux build's $1 beyond the creation time"
  [ "$(sed -n '7,14p' "$2" | grep -Ec '^([^,]*,){4}[0-9]{5}\.[0-9]{7}, [0-9]{2}-[A-Z][a-z]{2}-[0-9]{2}, [0-9]{2}:[0-9]{2}:[0-9]{2}'$'\r''$')" -eq 8 ] ||
    fail "creation times in $2: $(sed -n 7p "$2")"
}
position() { sed -n 7p "$1" | cut -d, -f1-3; }

# ---------------------------------------------------------------------------
# First start: no settings, no OziExplorer.

start_app
wine_gui_window '^Warning$' >/dev/null || fail "no warning at the first start"
shot 1-warning
answer Warning "OziExplorer NOT found. Set centre manually."
main=$(wine_gui_window "$caption_re") || fail "no main window with the caption '$caption'"
wine_gui_focus "$main"
view=$(peek "$caption")
for expected in "size=438x385" "RadioItems0.checked=1" "RadioItems1.checked=0" "MaskEdit1=00.00000° N" \
  "MaskEdit2=000.00000° E" "spndtArrowHeading=0" "spndtLength=0" "edtTrackfileDir=" "edtTrackFileName=" \
  "chkbxAutoLoad.checked=0" "focus=RadioItems0"; do
  grep -qxF -- "$expected" <<<"$view" || fail "first start: no '$expected' in:"$'\n'"$view"
done
ok "first start: the not-found warning, the caption, the defaults"
shot 2-main

# A tip in the DD form, heading, length, folder and name, through the tab
# order; Create with the space bar on the focused button.
keys Tab; typed 3390000S
keys Tab; typed 01840000E
keys Tab; typed 45
keys Tab; typed 1000
keys Tab; typed "$tracks_win"
keys Tab Tab; typed arrow.plt
keys Tab Tab
view=$(peek "$caption")
for expected in "MaskEdit1=33.90000° S" "MaskEdit2=018.40000° E" "spndtArrowHeading=45" "spndtLength=1000" \
  "edtTrackfileDir=$tracks_win" "edtTrackFileName=arrow.plt" "focus=btnExecute"; do
  grep -qxF -- "$expected" <<<"$view" || fail "typing: no '$expected' in:"$'\n'"$view"
done
shot 3-typed
keys space
answer Information "Your arrow has been saved as \"$tracks_win\\arrow.plt\""
[ -f "$tracks/arrow.plt" ] || fail "no track file written"

# The Linux build, given the same entries, writes the same bytes. It joins
# folder and name with its own separator, so its folder is a folder whose
# name is the Windows path.
linux=$work/linux
mkdir -p "$linux/program" "$linux/$tracks_win"
{
  echo start
  printf 'latitude 33.90000\xb0 S\n'
  printf 'longitude 018.40000\xb0 E\n'
  echo heading 45
  echo length 1000
  echo "folder $tracks_win"
  echo name arrow.plt
  echo create
  echo close
} >"$work/session"
(cd "$linux" && "$replay" "$linux/program" <"$work/session" >"$work/replay.out") || fail "replay_window failed"
same_track "$linux/$tracks_win/arrow.plt" "$tracks/arrow.plt"
ok "Create writes the Linux build's track file"

exit_by_menu
settings=$app_dir/Halocast.Cfg
[ -f "$settings" ] || fail "no settings file"
[ "$(stat -c %s "$settings")" -eq 340 ] || fail "the settings file has $(stat -c %s "$settings") bytes"
cmp -i 129 "$linux/program/Halocast.Cfg" "$settings" || fail "the settings differ from the Linux build's"
# shellcheck disable=SC1003 # printf's \\ is one backslash: the folder's path ends with one
printf '%s\\' "$(wine_gui_windows_path "$app_dir")" | iconv -f UTF-8 -t CP1252 >"$work/program_dir"
program_dir_bytes=$(stat -c %s "$work/program_dir")
[ "$(od -An -tu1 -N1 "$settings" | tr -d ' ')" -eq "$program_dir_bytes" ] || fail "the program folder's length byte"
cmp -n "$program_dir_bytes" -i 1:0 "$settings" "$work/program_dir" ||
  fail "program folder: $(dd if="$settings" bs=1 skip=1 count=128 2>/dev/null | tr -d '\0' | od -c | head -n 4)"
ok "File > Exit writes the Linux build's settings, with the program folder as Windows names it, in Windows-1252"

# ---------------------------------------------------------------------------
# Second start: the values come back. A heading beyond its limit is shown
# within it once left. The close box's key ends the program as Exit does.

start_app
answer Warning "OziExplorer NOT found. Set centre manually."
main=$(wine_gui_window "$caption_re") || fail "no main window at the second start"
wine_gui_focus "$main"
view=$(peek "$caption")
for expected in "RadioItems0.checked=1" "MaskEdit1=00.00000° N" "spndtArrowHeading=45" "spndtLength=1000" \
  "edtTrackfileDir=$tracks_win" "edtTrackFileName=arrow.plt" "chkbxAutoLoad.checked=0"; do
  grep -qxF -- "$expected" <<<"$view" || fail "second start: no '$expected' in:"$'\n'"$view"
done
# File > Printer Setup shows the system's dialog (or, with no printer, the
# system's word that there is none); closing it leaves the window as it was.
keys alt+f
sleep 0.3
keys s
printer=$(wine_gui_window '^Print') || fail "File > Printer Setup showed nothing"
shot 3-printer
wine_gui_focus "$printer"
keys Escape
wait_gone '^Print' || fail "the printer dialog did not close"
wine_gui_focus "$main"
expect "$caption" spndtLength 1000
ok "File > Printer Setup shows the system's dialog"

focus_to spndtArrowHeading Tab
typed 400
expect "$caption" spndtArrowHeading 400
keys Tab
expect "$caption" spndtArrowHeading 359
ok "restart restores the entries; a heading of 400 shows as 359 once left"
keys alt+F4
wait_end "Alt+F4"
[ "$(od -An -tu4 -j332 -N4 "$settings" | tr -d ' ')" = 359 ] || fail "heading stored: $(od -An -tu4 -j332 -N4 "$settings")"

# ---------------------------------------------------------------------------
# With the stand-in oziapi.dll: found, a map double-click, a load.

cp "$fake_dll" "$app_dir/oziapi.dll"
export FAKE_OZIAPI_FOUND=1 FAKE_OZIAPI_CLICK=-33.9,18.4 FAKE_OZIAPI_LOG=$log_win FAKE_OZIAPI_LOAD_RESULT=0
: >"$log"
start_app
main=$(wine_gui_window "$caption_re") || fail "no main window with OziExplorer found"
for _ in $(seq 100); do grep -q '^click' "$log" && break; sleep 0.1; done
grep -q '^click' "$log" || fail "the stand-in did not double-click: $(cat "$log")"
# The 32-bit stand-in measures the stack around the callback (the 64-bit
# one has nothing to measure: one calling convention).
if [ "$app_wine" = /usr/lib/wine/wine ]; then
  stack_error=$(grep -m1 '^click' "$log" | cut -f4)
  [ "$stack_error" = 0 ] || fail "the map callback left the stack ${stack_error} bytes off: $(cat "$log")"
  ok "the map callback, called with 48 bytes of arguments, removes them (32-bit)"
fi
shown '^Warning$' && fail "a warning although OziExplorer was found"
[ "$(head -n 2 "$log" | tr '\n' ' ')" = "find register " ] || fail "the link's calls: $(cat "$log")"
wine_gui_focus "$main"
expect "$caption" focus RadioItems0
keys Down
expect "$caption" MaskEdit1 "00° 00.00000' N"
expect "$caption" RadioItems1.checked 1
keys Tab
expect "$caption" MaskEdit1 "33° 54.00000' S"
expect "$caption" MaskEdit2 "018° 24.00000' E"
ok "no warning with OziExplorer; Tab into the latitude shows the double-click in DMM"
shot 4-clicked

focus_to chkbxAutoLoad Tab
keys space
expect "$caption" chkbxAutoLoad.checked 1
keys alt+c
answer Information "Your arrow has been saved as \"$tracks_win\\arrow.plt\" and loaded into Track Number 50"
grep -qxF "$(printf 'load\t50\t%s' "$tracks_win\\arrow.plt")" "$log" || fail "load request: $(cat "$log")"
[ "$(position "$tracks/arrow.plt")" = " -33.900000,  18.400000,1" ] || fail "tip: $(position "$tracks/arrow.plt")"
ok "Create with the load box ticked loads track 50 and says so"

# A name typed and Create by Alt+C with the focus still in the name box.
focus_to edtTrackFileName shift+Tab
typed second.plt
expect "$caption" focus edtTrackFileName
keys alt+c
answer Information "Your arrow has been saved as \"$tracks_win\\second.plt\" and loaded into Track Number 50"
[ -f "$tracks/second.plt" ] || fail "Alt+C did not use the name typed before it"
ok "Alt+C uses the name still being typed"

# A changed position box with blanks refuses to be left; Escape puts its
# text back.
focus_to MaskEdit1 shift+Tab
typed 12
keys Tab
answer Error "Invalid input value.  Use escape key to abandon changes"
expect "$caption" focus MaskEdit1
expect "$caption" MaskEdit1 "12° __._____' _"
keys Escape
expect "$caption" MaskEdit1 "33° 54.00000' S"
keys Tab
expect "$caption" focus MaskEdit2
shown '^Error$' && fail "an error box after Escape"
ok "a half-filled position box refuses, Escape restores it"

# A position typed and taken, then back into the box: one digit and Escape
# give back what the box showed on entering, not an older text.
focus_to MaskEdit1 shift+Tab
typed 450000000N
keys Tab
expect "$caption" focus MaskEdit2
focus_to MaskEdit1 shift+Tab
typed 1
keys Escape
expect "$caption" MaskEdit1 "45° 00.00000' N"
keys Tab
expect "$caption" focus MaskEdit2
shown '^Error$' && fail "an error box after Escape"
focus_to MaskEdit1 shift+Tab
typed 335400000S
keys Tab
expect "$caption" MaskEdit1 "33° 54.00000' S"
ok "Escape in a position box gives back the position typed before the focus came in"

# F1 shows the help; Alt+C closes it.
keys F1
help=$(wine_gui_window '^Halocast Help$') || fail "F1 showed no help window"
wine_gui_focus "$help"
expect 'Halocast Help' focus Memo1
view=$(peek 'Halocast Help')
[ "$(get size)" = 780x580 ] || fail "help window size $(get size)"
memo=$(get Memo1)
[ "$(grep -o '¶' <<<"$memo" | wc -l)" -eq 24 ] || fail "help text lines: $memo"
[[ "$memo" == "Using Vanemark¶"*"loaded at track 50. " ]] || fail "help text: $memo"
shot 5-help
import -window "$help" "$work/help.png"
[ "$(convert "$work/help.png" -format '%[pixel:p{100,480}]' info:)" = "srgb(255,255,225)" ] ||
  fail "the help text's background is $(convert "$work/help.png" -format '%[pixel:p{100,480}]' info:)"
keys alt+c
wait_gone '^Halocast Help$' || fail "Alt+C did not close the help"
ok "F1 opens the help, Alt+C closes it"

# The folder chooser starts at the folder typed, lists track files only,
# opens a sub-folder with Enter and Accept hands it to the folder box.
wine_gui_focus "$main"
focus_to btnDirLook shift+Tab
keys space
dialog=$(wine_gui_window '^Directory Dialogue$') || fail "no folder chooser"
wine_gui_focus "$dialog"
expect 'Directory Dialogue' focus lstbxDirectory
chain="Z:\\|$(tr '/' '|' <<<"${tracks#/}")"
for expected in "lstbxDirectory.items=$chain|sub" "lstbxFile.items=arrow.plt|second.plt|UPPER.PLT" \
  "cmbxFilter.selected=5" "cmbxDrive=Z:\\"; do
  grep -qxF -- "$expected" <<<"$view" || fail "folder chooser: no '$expected' in:"$'\n'"$view"
done
shot 6-chooser
keys Down Return
expect 'Directory Dialogue' lstbxDirectory.items "$chain|sub"
expect 'Directory Dialogue' lstbxFile.items ""
view=$(peek 'Directory Dialogue')
[ "$(get lstbxDirectory.selected)" = "$(($(tr -cd '|' <<<"$chain" | wc -c) + 1))" ] ||
  fail "the opened folder is not the one highlighted: $(get lstbxDirectory.selected)"
keys alt+a
wait_gone '^Directory Dialogue$' || fail "Accept did not close the folder chooser"
wine_gui_focus "$main"
expect "$caption" edtTrackfileDir "$tracks_win\\sub"
keys alt+c
answer Information "Your arrow has been saved as \"$tracks_win\\sub\\second.plt\" and loaded into Track Number 50"
[ -f "$tracks/sub/second.plt" ] || fail "Create did not write into the folder chosen"
ok "the folder chooser's Accept is used by the next Create at once"

exit_by_menu
[ "$(tail -n 1 "$log")" = close ] || fail "the link was not closed at exit: $(cat "$log")"

# ---------------------------------------------------------------------------
# The stand-in fails every load. A tip at 0, 0 asks first, No by default.
# Names beyond ASCII are stored in the ANSI code page.

export FAKE_OZIAPI_LOAD_RESULT=1
unset FAKE_OZIAPI_CLICK
: >"$log"
start_app
main=$(wine_gui_window "$caption_re") || fail "no main window at the fourth start"
wine_gui_focus "$main"
expect "$caption" RadioItems1.checked 1
keys alt+c
wine_gui_window '^Warning$' >/dev/null || fail "no question for a tip at 0, 0"
view=$(peek Warning)
[ "$(get focus)" = "$(grep -m1 '=&No$' <<<"$view" | cut -d= -f1)" ] || fail "No is not the default:"$'\n'"$view"
shot 7-question
answer Warning "Warning: Both LAT and LON are set to ZERO. Continue anyway?"
sleep 0.5
shown '^Information$' && fail "Create went on after No"
grep -q '^load' "$log" && fail "a load after No"

focus_to MaskEdit1 Tab
typed 335400000S
keys Tab
typed 0182400000E
focus_to edtTrackFileName Tab
"$peek_wine" "$work/peek_window.exe" --clipboard 'ā.plt' || fail "no clipboard"
keys ctrl+v
expect "$caption" edtTrackFileName ā.plt
keys alt+c
box=$(wine_gui_window '^Error$') || fail "no error for a name the code page cannot hold"
view=$(peek Error)
[[ "$(get 'Static#65535')" == "Cannot write file \"$tracks_win\\sub\\?.plt\": "* ]] ||
  fail "error for a name outside the code page: $(get 'Static#65535')"
answer Error "$(get 'Static#65535')"
[ -z "$(find "$tracks/sub" -mindepth 1 ! -name second.plt)" ] || fail "files written: $(ls "$tracks/sub")"
ok "a character outside the code page becomes '?' and the write fails with the system's reason"

# A name whose code page bytes happen to be valid UTF-8 (Ã© is C3 A9) is
# still shown as it was typed.
paste_name() {
  focus_to edtTrackFileName Tab
  keys End shift+Home
  "$peek_wine" "$work/peek_window.exe" --clipboard "$1" || fail "no clipboard"
  keys ctrl+v
}
paste_name 'Ã©.plt'
expect "$caption" edtTrackFileName Ã©.plt
keys alt+c
answer Information "Your arrow has been saved as \"$tracks_win\\sub\\Ã©.plt\" but failed to load automatically"
[ -f "$tracks/sub/Ã©.plt" ] || fail "no file Ã©.plt: $(ls "$tracks/sub")"
ok "messages show the name's code page bytes as typed"

paste_name 'café€.plt'
expect "$caption" edtTrackFileName café€.plt
keys alt+c
answer Information "Your arrow has been saved as \"$tracks_win\\sub\\café€.plt\" but failed to load automatically"
[ -f "$tracks/sub/café€.plt" ] || fail "no file café€.plt: $(ls "$tracks/sub")"
[ "$(position "$tracks/sub/café€.plt")" = " -33.900000,  18.400000,1" ] || fail "DMM tip: $(position "$tracks/sub/café€.plt")"
grep -q "^load	50	" "$log" || fail "no load request: $(cat "$log")"
ok "a failed load is said in the result message"

exit_by_menu
name_bytes=$(dd if="$settings" bs=1 skip=258 count=10 2>/dev/null | od -An -tx1 | tr -s ' ')
[ "$name_bytes" = " 09 63 61 66 e9 80 2e 70 6c 74" ] || fail "the name's bytes in the settings: $name_bytes"
ok "café€.plt is stored as Windows-1252 bytes"

echo "$passed passed, 0 failed"
