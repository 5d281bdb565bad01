# Sourced by run.sh, test.sh and the other scripts: installs what the build,
# the tests and the package need on Debian 12, and does nothing when
# everything is there already.

# What building and running the programs needs (run.sh): the window, and
# the command line, which reads positions with GeographicLib and forecast
# files with ecCodes (its definitions come with the library's package).
VANEMARK_PROGRAM_PACKAGES=(
  build-essential cmake
  qt6-base-dev fonts-dejavu-core
  libgeographiclib-dev
  libeccodes-dev
)

# What the tests need on top of that (test.sh).
VANEMARK_TEST_PACKAGES=(
  pkg-config
  libgtest-dev libgmock-dev
  gpsbabel gdal-bin python3-shapely
  # The forecast reader's independent references: GDAL's GRIB driver from
  # Python, and ecCodes' grib_get_data and grib_set.
  python3-gdal libeccodes-tools
  # GeographicLib's own Python geodesics, to check where a forecast's
  # arrows stand and point.
  python3-geographiclib
  locales
  qt6-qpa-plugins
  xvfb xauth xdotool imagemagick
  # A desktop's default programs: xdg-mime and xdg-open, which name a
  # file's type with libfile-mimeinfo-perl's mimetype; xclip reads the
  # text of a message box.
  xdg-utils shared-mime-info libfile-mimeinfo-perl xclip
)

# What making the Debian package needs on top of the program's packages:
# the icon's sizes, vanemark-track's manual page, the desktop entry's check
# and the libraries' packages (scripts/package_deb.sh).
# shellcheck disable=SC2034 # read by the scripts that source this file
VANEMARK_DEB_PACKAGES=(
  librsvg2-bin help2man desktop-file-utils file dpkg-dev
)

# What scripts/forecast_picture.py needs, and nothing else: the picture of
# a forecast's arrows in docs/ is drawn with matplotlib over GSHHS's
# shorelines, which python-cartopy-data ships, read with GDAL's ogr.
# shellcheck disable=SC2034 # read by forecast_picture.py, through bash
VANEMARK_PICTURE_PACKAGES=(
  python3-matplotlib python3-gdal python-cartopy-data
)

# Everything the tests need, the program's packages included.
# shellcheck disable=SC2034 # read by the scripts that source this file
VANEMARK_PACKAGES=("${VANEMARK_PROGRAM_PACKAGES[@]}" "${VANEMARK_TEST_PACKAGES[@]}")

# What changes the system (apt-get, the locales, the package's files) runs
# under: sudo, unless this is root already.
VANEMARK_SUDO=""
[ "$(id -u)" -eq 0 ] || VANEMARK_SUDO=sudo

# The program's version, X.Y.Z.W, as CMakeLists.txt's project() gives it.
vanemark_version() {
  sed -nE 's/^project\(Vanemark VERSION ([0-9.]+).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../CMakeLists.txt"
}

vanemark_install() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $VANEMARK_SUDO apt-get -o DPkg::Lock::Timeout=1800 update -qq
    DEBIAN_FRONTEND=noninteractive $VANEMARK_SUDO apt-get -o DPkg::Lock::Timeout=1800 install -y -qq "${missing[@]}" >/dev/null
  fi
}

# The tests check that nothing depends on the C locale by running under one
# with a decimal comma.
vanemark_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating locale de_DE.UTF-8"
    # Listed in locale.gen, so that a later locale-gen (a package upgrade)
    # keeps it.
    if grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
      $VANEMARK_SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    elif ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
      echo 'de_DE.UTF-8 UTF-8' | $VANEMARK_SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $VANEMARK_SUDO locale-gen >/dev/null
  fi
}

# Configures and builds one of CMakePresets.json's builds: PRESET, then any
# further cmake options (-D...), which a script may add for its own run.
vanemark_build() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)"
}
