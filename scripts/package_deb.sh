#!/usr/bin/env bash
# Builds the program in Release and makes its Debian package,
# build-deb/vanemark_<version>_amd64.deb, which a user installs with
#   sudo apt install ./build-deb/vanemark_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

vanemark_install "${VANEMARK_PROGRAM_PACKAGES[@]}" "${VANEMARK_DEB_PACKAGES[@]}"
vanemark_build deb >/dev/null
rm -f build-deb/vanemark_*.deb
if ! (cd build-deb && cpack -G DEB) >build-deb/cpack.log 2>&1; then
  cat build-deb/cpack.log >&2
  exit 1
fi
ls build-deb/vanemark_*.deb
