# Sourced by run.sh and test.sh: installs what the build and the tests need
# on Debian 12, and does nothing when everything is there already.

VANEMARK_PACKAGES=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev
  libgeographiclib-dev gpsbabel
  locales
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
  xvfb xauth xdotool imagemagick
)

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
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# The tests check that nothing depends on the C locale by running under one
# with a decimal comma.
vanemark_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating locale de_DE.UTF-8"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
}

vanemark_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
