#!/usr/bin/env bash
# Makes the Debian package, installs it into this machine as a user would
# (apt-get install ./vanemark_<version>_amd64.deb), checks what it brings and
# needs, and starts the installed /usr/bin/vanemark on an X server of its own
# until its window shows. After File > Exit the settings must be in the
# user's configuration folder, not beside the program. Takes the package
# off again when it was not installed before. Root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source tests/xvfb.sh

fail() {
  echo "FAIL: $*"
  exit 1
}

version=$(vanemark_version)
deb=build-deb/vanemark_${version}_amd64.deb
scripts/package_deb.sh >/dev/null
[ -f "$deb" ] || fail "no $deb"
vanemark_install xvfb xdotool

# Every library the program loads, Qt's X11 platform plugin included, comes
# from a package that the package's Depends pull in: the machine that builds
# the package has everything, a user's machine only what Depends says.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libc6; do
  grep -q "\b$package\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done

was_installed=0
dpkg-query -W -f='${Status}' vanemark 2>/dev/null | grep -q "install ok installed" && was_installed=1
work=$(mktemp -d)
app=""
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  xvfb_stop
  rm -rf "$work"
  # A program that put its settings beside itself leaves no litter.
  [ "${beside_before:-1}" -eq 0 ] && $VANEMARK_SUDO rm -f /usr/bin/Halocast.Cfg
  if [ "$was_installed" -eq 0 ]; then
    $VANEMARK_SUDO dpkg --purge vanemark >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT

$VANEMARK_SUDO apt-get -o DPkg::Lock::Timeout=1800 update -qq
DEBIAN_FRONTEND=noninteractive $VANEMARK_SUDO apt-get -o DPkg::Lock::Timeout=1800 install -y -qq --reinstall \
  "./$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get cannot install $deb"; }

program=/usr/bin/vanemark
beside_before=0
[ -e /usr/bin/Halocast.Cfg ] && beside_before=1
[ -x "$program" ] || fail "no $program"
[ "$(command -v vanemark)" = "$program" ] || fail "vanemark is not on the PATH"
entry=/usr/share/applications/vanemark.desktop
desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
grep -qx 'Exec=vanemark' "$entry" || fail "$entry does not start vanemark"
grep -qx 'Icon=vanemark' "$entry" || fail "$entry names another icon"
for icon in scalable/apps/vanemark.svg 48x48/apps/vanemark.png; do
  [ -s "/usr/share/icons/hicolor/$icon" ] || fail "no icon $icon"
done
# vanemark-track's manual page, made from its --help: there, found by man
# where man is installed, and holding the options of every kind of input.
page=/usr/share/man/man1/vanemark-track.1.gz
[ -s "$page" ] || fail "no manual page $page"
if command -v man >/dev/null; then
  [ "$(man -w vanemark-track)" = "$page" ] || fail "man -w vanemark-track finds $(man -w vanemark-track 2>&1)"
fi
manual=$(zcat "$page")
for option in at csv grib bbox; do
  grep -qF -- "\\-\\-$option" <<<"$manual" || fail "the manual page lacks --$option"
done

closure=$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
  --no-breaks --no-replaces --no-enhances vanemark | grep -v '^ ')
# The package that holds a file, whichever way round /usr is merged.
owner() {
  local path plain
  for plain in "$(realpath -s "$1")" "$(readlink -f "$1")"; do
    for path in "$plain" "/usr$plain" "${plain#/usr}"; do
      dpkg-query -S "$path" 2>/dev/null | sed -n '1s/:.*//p' | grep . && return 0
    done
  done
  return 1
}
libraries=$(ldd "$program" | awk '$2 == "=>" { print $3 }')
grep -q 'not found' <<<"$(ldd "$program")" && fail "missing libraries: $(ldd "$program" | grep 'not found')"
plugin=$(find /usr/lib -path '*qt6/plugins/platforms/libqxcb.so' | head -n 1)
[ -n "$plugin" ] || fail "Qt's X11 platform plugin is not installed"
for library in $libraries "$plugin"; do
  package=$(owner "$library") || fail "no package holds $library"
  grep -qx "$package" <<<"$closure" || fail "$library is in $package, which the Depends do not pull in"
done

# The installed program, as root with a home and configuration folder of
# the test's own, on its own X server.
mkdir -p "$work/home" "$work/config"
xvfb_start || fail "Xvfb did not start"
export HOME=$work/home XDG_CONFIG_HOME=$work/config
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
(cd "$work" && exec "$program") >"$work/app.log" 2>&1 &
app=$!

caption="^Vanemark  v${version//./\\.}\$"
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }
main=""
for _ in $(seq 300); do
  # The installed program starts without a box: on Linux there is no
  # OziExplorer to warn about.
  if [ -n "$(visible '^(Warning|Error)$')" ]; then
    cat "$work/app.log"
    fail "a box at start before the main window"
  fi
  main=$(visible "$caption")
  [ -n "$main" ] && break
  kill -0 "$app" 2>/dev/null || { cat "$work/app.log"; fail "$program ended before its window showed"; }
  sleep 0.1
done
[ -n "$main" ] || { cat "$work/app.log"; fail "no window with the caption 'Vanemark  v$version'"; }

xdotool windowfocus --sync "$main"
sleep 0.3
xdotool key alt+f
sleep 0.3
xdotool key x
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "$program did not end after File > Exit"
status=0
wait "$app" || status=$?
app=""
[ "$status" -eq 0 ] || { cat "$work/app.log"; fail "$program ended with status $status"; }

settings=$XDG_CONFIG_HOME/vanemark/Halocast.Cfg
[ -f "$settings" ] || fail "no settings file in $XDG_CONFIG_HOME/vanemark"
[ "$(stat -c %s "$settings")" -eq 340 ] || fail "the settings file has $(stat -c %s "$settings") bytes"
[ -e /usr/bin/Halocast.Cfg ] && [ "$beside_before" -eq 0 ] && fail "settings written beside the installed program"
echo "deb_test: $deb installs, starts and keeps its settings in the user's folder"
