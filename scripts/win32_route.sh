#!/usr/bin/env bash
# Runs 32-bit Windows programs under 32-bit Wine on a 64-bit Debian 12
# machine, even where the kernel refuses 32-bit programs, without changing
# the machine's own package set.
#
# How: Debian's i386 Wine packages are fetched with an apt configuration of
# our own (own lists, cache and an empty package status) and unpacked with
# dpkg-deb into a tree in the checkout. A command then runs in a private user
# and mount namespace where that tree is laid over /usr (overlayfs) and, if
# the kernel can't run 32-bit programs itself, 32-bit x86 ELF programs are
# handed to qemu's user-mode emulator through a binfmt_misc entry of the
# namespace's own (Linux 6.7 and later give each user namespace one). The F
# flag opens the emulator when the entry is registered, so it need not be
# visible inside the namespace. The 64-bit Wine of the machine (package
# wine64) serves as the wineserver and runs the prefix's 64-bit helpers
# natively; only the 32-bit program itself is emulated.
#
# The emulator is qemu-i386 from bookworm-backports (qemu 10): bookworm's
# own qemu 7.2 takes minutes to start each 32-bit Wine process (Wine's
# address space reservation walks its page tables one page at a time),
# qemu 10 takes seconds.
#
# Usage:
#   scripts/win32_route.sh prepare      fetch and unpack (cached in the checkout)
#   scripts/win32_route.sh check [--prefix DIR]
#                                       prepare, then say whether the route runs here
#   scripts/win32_route.sh run [--display DISPLAY] [--prefix DIR] [--timeout SECONDS] PROGRAM.exe [ARGS...]
#                                       run one 32-bit Windows program, from the current folder
#   scripts/win32_route.sh exec [--display DISPLAY] [--prefix DIR] [--timeout SECONDS] COMMAND [ARGS...]
#                                       run any command inside the namespace, with
#                                       $VANEMARK_WINE32 naming the 32-bit Wine loader
# Without --display the program runs headless (DISPLAY unset). --prefix
# defaults to build-i386-root/wineprefix and is made on first use. Exit
# status: the program's or command's; 125 when the route can't run here
# (with the reason on stderr).
#
# The same as functions when sourced: win32_route_prepare, win32_route_check,
# win32_route_run, win32_route_exec.
#
# Needs: unshare (util-linux), user namespaces, overlayfs in a user
# namespace, and apt access to Debian's archive (bookworm and
# bookworm-backports). Cache folder: $VANEMARK_I386_ROOT, by default
# build-i386-root/ in the checkout.

WIN32_ROUTE_SCRIPT=$(readlink -f "${BASH_SOURCE[0]}")
WIN32_ROUTE_REPO=$(dirname "$(dirname "$WIN32_ROUTE_SCRIPT")")
WIN32_ROUTE_ROOT=${VANEMARK_I386_ROOT:-$WIN32_ROUTE_REPO/build-i386-root}
WIN32_ROUTE_MIRROR=${VANEMARK_DEBIAN_MIRROR:-http://deb.debian.org/debian}
WIN32_ROUTE_KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg
# What the route says about itself goes to stderr, so that it never mixes
# with what a program writes.
win32_route_say() { echo "win32 route: $*" >&2; }

# The magic and mask of a 32-bit x86 ELF executable or shared object.
WIN32_ROUTE_BINFMT_MAGIC='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
WIN32_ROUTE_BINFMT_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

# A 93-byte 32-bit Linux program that exits with 0.
win32_route_probe() {
  printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$1"
  chmod +x "$1"
}

# Whether a 32-bit Linux program starts: on the machine, natively; inside
# the namespace, through the emulator's entry where there is one.
win32_route_native_32bit() {
  local probe ok=0
  probe=$(mktemp)
  win32_route_probe "$probe"
  "$probe" 2>/dev/null && ok=1
  rm -f "$probe"
  [ "$ok" -eq 1 ]
}

# apt with lists, cache and package status of its own: nothing of the
# machine's package set is read or changed. The machine's sources are copied
# and bookworm-backports is added for the emulator.
win32_route_apt() {
  local apt=$WIN32_ROUTE_ROOT/apt
  if [ ! -f "$apt/apt.conf" ]; then
    mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
    : >"$apt/status"
    [ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$apt/sources.list.d/00machine.list"
    local f
    for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && cp "$f" "$apt/sources.list.d/"
    done
    echo "deb [signed-by=$WIN32_ROUTE_KEYRING] $WIN32_ROUTE_MIRROR bookworm-backports main" \
      >"$apt/sources.list.d/zz-backports.list"
    cat >"$apt/apt.conf" <<EOF
APT::Architecture "i386";
APT::Architectures { "i386"; "amd64"; };
APT::Install-Recommends "false";
APT::Sandbox::User "root";
Dir::State "$apt/state";
Dir::State::status "$apt/status";
Dir::Cache "$apt/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
Dir::Etc::sourcelist "/dev/null";
Dir::Etc::sourceparts "$apt/sources.list.d";
EOF
  fi
  APT_CONFIG=$apt/apt.conf apt-get -q -o DPkg::Lock::Timeout=1800 "$@"
}

# Fetches and unpacks what the route needs, unless the cache already holds
# it for the machine's Wine version. Returns 125 with the reason when it
# can't.
win32_route_prepare() {
  local root=$WIN32_ROUTE_ROOT
  # shellcheck source=SCRIPTDIR/setup.sh
  source "$WIN32_ROUTE_REPO/scripts/setup.sh"
  local tool
  for tool in unshare apt-get dpkg-deb dpkg-query; do
    command -v "$tool" >/dev/null || { win32_route_say "cannot run: $tool is missing"; return 125; }
  done
  if ! dpkg-query -W -f='${Status}' wine64 2>/dev/null | grep -q "install ok installed"; then
    vanemark_install wine wine64 || { win32_route_say "cannot run: wine64 does not install"; return 125; }
  fi
  # The 32-bit half of Wine must be the same version as the 64-bit one.
  local version stamp
  version=$(dpkg-query -W -f='${Version}' wine64)
  stamp="wine32 $version; qemu-user bookworm-backports"
  if [ -f "$root/ready" ] && [ "$(cat "$root/ready")" = "$stamp" ]; then return 0; fi

  win32_route_say "fetching Debian's i386 Wine $version and qemu-user (bookworm-backports) into $root"
  rm -f "$root/ready"
  mkdir -p "$root"
  if ! win32_route_apt update >"$root/apt.log" 2>&1 ||
     ! win32_route_apt install --download-only -y "wine32:i386=$version" >>"$root/apt.log" 2>&1 ||
     ! (cd "$root/apt/cache/archives" && win32_route_apt download qemu-user:amd64/bookworm-backports) \
       >>"$root/apt.log" 2>&1; then
    tail -n 5 "$root/apt.log" >&2
    win32_route_say "cannot run: the packages could not be fetched (log: $root/apt.log)"
    return 125
  fi

  # Unpacked as dpkg would, without running anything of theirs. Debian 12
  # merges /lib into /usr/lib, so the tree laid over /usr gets both; nothing
  # from the packages' bin folders is laid over the machine's programs.
  local staging=$root/staging deb
  rm -rf "$staging" "${root:?}/usr" "$root/qemu-i386"
  mkdir -p "$staging"
  for deb in "$root"/apt/cache/archives/*_i386.deb "$root"/apt/cache/archives/*_all.deb; do
    [ -f "$deb" ] || continue
    case $(basename "$deb") in
      wine32_*|libwine_*|libz-mingw-w64_*) ;;
      *) case $deb in *_all.deb) continue ;; esac ;;
    esac
    dpkg-deb -x "$deb" "$staging" || { win32_route_say "cannot run: $deb does not unpack"; return 125; }
  done
  mv "$staging/usr" "$root/usr"
  rm -rf "${root:?}/usr/bin" "$root/usr/sbin"
  [ -d "$staging/lib" ] && cp -a "$staging/lib/." "$root/usr/lib/"
  rm -rf "$staging"
  # What libwine's install script does: Wine loads zlib1.dll as one of its
  # own builtin DLLs, marked as such in the DOS stub.
  local zlib=$root/usr/i686-w64-mingw32/lib/zlib1.dll
  local builtin=$root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll
  if [ -f "$zlib" ]; then
    { head -c 64 "$zlib"; printf 'Wine builtin DLL'; head -c 16 /dev/zero; tail -c +97 "$zlib"; } >"$builtin"
  fi
  # The last of the fetched ones in name order, as a glob sorts them.
  local qemu_debs=("$root"/apt/cache/archives/qemu-user_*_amd64.deb) qemu_deb=""
  if [ -f "${qemu_debs[-1]}" ]; then qemu_deb=${qemu_debs[-1]}; fi
  if [ -z "$qemu_deb" ] || ! dpkg-deb --fsys-tarfile "$qemu_deb" | tar -x -O ./usr/bin/qemu-i386 >"$root/qemu-i386"; then
    win32_route_say "cannot run: qemu-i386 is not in the fetched qemu-user package"
    return 125
  fi
  chmod +x "$root/qemu-i386"
  for tool in "$root/usr/lib/wine/wine" "$root/usr/lib/ld-linux.so.2" "$builtin"; do
    [ -e "$tool" ] || { win32_route_say "cannot run: $tool is missing after unpacking"; return 125; }
  done
  echo "$stamp" >"$root/ready"
}

# Inside the namespace: the emulator's entry (unless the kernel runs 32-bit
# programs itself), the tree over /usr, then the command.
win32_route_inside() {
  local root=$1
  shift
  local binfmt
  binfmt=$(mktemp -d)
  if [ "${WIN32_ROUTE_NATIVE:-0}" -ne 1 ]; then
    if ! mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; then
      win32_route_say "cannot run: this kernel ($(uname -r)) gives a user namespace no binfmt_misc of its own (Linux 6.7 or later does)"
      return 125
    fi
    if ! printf '%s' ":vanemark-i386:M::$WIN32_ROUTE_BINFMT_MAGIC:$WIN32_ROUTE_BINFMT_MASK:$root/qemu-i386:F" \
         >"$binfmt/register" 2>/dev/null; then
      win32_route_say "cannot run: the namespace's binfmt_misc refused the emulator's entry"
      return 125
    fi
  fi
  if ! mount -t overlay overlay -o "lowerdir=$root/usr:/usr" /usr 2>/dev/null; then
    win32_route_say "cannot run: overlayfs over /usr is refused in a user namespace here"
    return 125
  fi
  if ! win32_route_native_32bit; then
    win32_route_say "cannot run: a 32-bit program does not start even through the emulator"
    return 125
  fi
  "$@"
}

# Parses the options shared by run and exec into WIN32_ROUTE_* variables;
# leaves the rest in WIN32_ROUTE_ARGS.
win32_route_options() {
  WIN32_ROUTE_DISPLAY=
  WIN32_ROUTE_PREFIX=$WIN32_ROUTE_ROOT/wineprefix
  WIN32_ROUTE_TIMEOUT=1800
  while [ $# -gt 0 ]; do
    case $1 in
      --display) WIN32_ROUTE_DISPLAY=$2; shift 2 ;;
      --prefix) WIN32_ROUTE_PREFIX=$(readlink -m "$2"); shift 2 ;;
      --timeout) WIN32_ROUTE_TIMEOUT=$2; shift 2 ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  WIN32_ROUTE_ARGS=("$@")
}

# Runs COMMAND inside the namespace with Wine's environment set: the prefix
# (made on first use, with its 32-bit half), no display unless given, no
# desktop integration, no Mono or Gecko installers. Ends the prefix's
# wineserver and everything it serves before returning.
win32_route_exec() {
  win32_route_options "$@"
  [ ${#WIN32_ROUTE_ARGS[@]} -gt 0 ] || { win32_route_say "exec: no command given"; return 2; }
  win32_route_prepare || return $?
  local native=0
  win32_route_native_32bit && native=1
  local refusal
  if ! refusal=$(unshare --user --map-root-user --mount true 2>&1); then
    win32_route_say "cannot run: no user and mount namespace to be had here (${refusal:-unshare failed})"
    return 125
  fi
  mkdir -p "$(dirname "$WIN32_ROUTE_PREFIX")"
  local rc=0
  env -u WAYLAND_DISPLAY -u DISPLAY \
    ${WIN32_ROUTE_DISPLAY:+DISPLAY=$WIN32_ROUTE_DISPLAY} \
    WIN32_ROUTE_NATIVE=$native \
    WINEPREFIX="$WIN32_ROUTE_PREFIX" \
    WINEDEBUG="${WINEDEBUG:--all}" \
    WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}" \
    VANEMARK_WINE32=/usr/lib/wine/wine \
    unshare --user --map-root-user --mount --fork -- \
    bash "$WIN32_ROUTE_SCRIPT" __inside "$WIN32_ROUTE_ROOT" "$WIN32_ROUTE_TIMEOUT" "${WIN32_ROUTE_ARGS[@]}" || rc=$?
  return "$rc"
}

# The command, after the prefix is made, under a time limit; then the
# wineserver's end.
win32_route_command() {
  local limit=$1
  shift
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    win32_route_say "making the Wine prefix $WINEPREFIX"
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    [ -d "$WINEPREFIX/drive_c/windows/syswow64" ] ||
      { win32_route_say "cannot run: the Wine prefix has no 32-bit half"; return 125; }
  fi
  local rc=0
  timeout --kill-after=10 "$limit" "$@" || rc=$?
  [ "$rc" -ne 124 ] || win32_route_say "stopped after $limit s: $*"
  timeout 60 /usr/lib/wine/wineserver -w || /usr/lib/wine/wineserver -k || true
  return "$rc"
}

win32_route_run() {
  win32_route_options "$@"
  [ ${#WIN32_ROUTE_ARGS[@]} -gt 0 ] || { win32_route_say "run: no program given"; return 2; }
  local -a rest=("${WIN32_ROUTE_ARGS[@]}")
  local -a options=(--prefix "$WIN32_ROUTE_PREFIX" --timeout "$WIN32_ROUTE_TIMEOUT")
  [ -z "$WIN32_ROUTE_DISPLAY" ] || options+=(--display "$WIN32_ROUTE_DISPLAY")
  win32_route_exec "${options[@]}" -- /usr/lib/wine/wine "${rest[@]}"
}

# Prepares, then runs 32-bit Wine once, and says what it found. Takes
# exec's options: --prefix DIR makes that prefix ready as well.
win32_route_check() {
  win32_route_prepare || return $?
  local rc=0
  win32_route_exec --timeout 120 "$@" -- /usr/lib/wine/wine --version >/dev/null || rc=$?
  if [ "$rc" -eq 0 ]; then
    if win32_route_native_32bit; then
      win32_route_say "ready: 32-bit Wine runs natively"
    else
      win32_route_say "ready: 32-bit Wine runs through qemu-i386 in a user namespace"
    fi
  fi
  return "$rc"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  command=${1:-}
  shift || true
  case $command in
    prepare) win32_route_prepare ;;
    check) win32_route_check "$@" ;;
    run) win32_route_run "$@" ;;
    exec) win32_route_exec "$@" ;;
    __inside)
      root=$1 limit=$2
      shift 2
      win32_route_inside "$root" win32_route_command "$limit" "$@"
      ;;
    *)
      sed -n '/^# Usage:/,/^# Exit/p' "$WIN32_ROUTE_SCRIPT" | sed 's/^# \{0,1\}//' >&2
      exit 2
      ;;
  esac
fi
