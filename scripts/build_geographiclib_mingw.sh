#!/usr/bin/env bash
# Cross-builds GeographicLib for Windows with MinGW-w64, from Debian's own
# source package, for the Windows console build of vanemark-track:
#   scripts/build_geographiclib_mingw.sh            both i686 and x86_64
#   scripts/build_geographiclib_mingw.sh x86_64     one of them
# Each goes to build-geographiclib/<processor>/ (include/ and
# lib/libGeographicLib.a), where cli/CMakeLists.txt looks for it; a build
# that is there already is kept. The source comes through `apt-get source`,
# from a deb-src entry for Debian's archive that this script adds when the
# machine has none.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

processors=("$@")
[ ${#processors[@]} -gt 0 ] || processors=(i686 x86_64)
vanemark_install dpkg-dev cmake g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix

root=$PWD/build-geographiclib
mkdir -p "$root/src"

if ! apt-cache showsrc geographiclib 2>/dev/null | grep -q '^Package: geographiclib'; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "Adding Debian's source packages ($codename) to apt's sources"
  $VANEMARK_SUDO tee /etc/apt/sources.list.d/debian-sources.sources >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $VANEMARK_SUDO apt-get -o DPkg::Lock::Timeout=1800 update -qq
fi

source=$(find "$root/src" -mindepth 1 -maxdepth 1 -type d -name 'geographiclib-*' | head -n 1)
if [ -z "$source" ]; then
  (cd "$root/src" && apt-get source -qq geographiclib >/dev/null 2>&1)
  source=$(find "$root/src" -mindepth 1 -maxdepth 1 -type d -name 'geographiclib-*' | head -n 1)
fi
[ -n "$source" ] || { echo "apt-get source geographiclib gave no source folder" >&2; exit 1; }

for processor in "${processors[@]}"; do
  prefix=$root/$processor
  if [ -f "$prefix/lib/libGeographicLib.a" ]; then
    echo "GeographicLib for $processor: $prefix (already built)"
    continue
  fi
  echo "Building GeographicLib for $processor from $(basename "$source")"
  build=$root/build-$processor
  cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-$processor.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_MANPAGES=OFF -DBUILD_DOCUMENTATION=OFF >/dev/null
  # The static library alone, without the tools, and its headers.
  cmake --build "$build" --target GeographicLib_STATIC -j"$(nproc)" >/dev/null
  rm -rf "$prefix"
  mkdir -p "$prefix/lib" "$prefix/include/GeographicLib"
  cp "$source"/include/GeographicLib/*.hpp "$build/include/GeographicLib/Config.h" "$prefix/include/GeographicLib/"
  cp "$build/lib/libGeographicLib.a" "$prefix/lib/"
  echo "GeographicLib for $processor: $prefix"
done
