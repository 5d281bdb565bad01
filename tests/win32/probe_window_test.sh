#!/usr/bin/env bash
# Checks the Wine window harness on a small plain window: types into its
# edit box, presses its button by the Alt accelerator, answers the message
# box, closes it with Alt+F4, and reads the file the button wrote.
#   probe_window_test.sh PROBE.exe PREFIX
set -euo pipefail
probe=$(readlink -f "$1")
# shellcheck source=SCRIPTDIR/wine_gui.sh
source "$(dirname "$0")/wine_gui.sh"
trap wine_gui_stop EXIT

wine_gui_display
wine_gui_prefix "$(readlink -m "$2")"
work=$(mktemp -d)
trap 'wine_gui_stop; rm -rf "$work"' EXIT
out=$(/usr/lib/wine/wine64 winepath -w "$work/out.txt" 2>/dev/null)

cd "$work"
start=$(date +%s%N)
wine_gui_start "$probe" "$out"
# The first window in a new prefix: under emulation Wine can take long.
main=$(WINE_GUI_TIMEOUT=180 wine_gui_window '^Wine window probe$')
echo "window shown after $(( ($(date +%s%N) - start) / 1000000 )) ms"
wine_gui_type "$main" 'Typed 45 by xdotool'
wine_gui_key "$main" alt+s
wine_gui_answer '^Saved$'
wine_gui_key "$main" alt+F4
wine_gui_wait_exit 30 || wine_gui_fail "the probe did not end with 0 after Alt+F4"

[ "$(cat "$work/out.txt" 2>/dev/null)" = 'Typed 45 by xdotool' ] ||
  wine_gui_fail "the button wrote '$(cat "$work/out.txt" 2>/dev/null)'"
echo "the probe wrote what was typed"
