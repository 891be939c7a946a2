# Shared by the scripts: package installation, the builds (the presets of
# CMakePresets.json), and a private Wine session (Xvfb display, prefix,
# persistent wineserver) that is torn down by process id when the calling
# script exits. Source it; don't run it.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${ZANTHE_BUILD:-$ROOT/build}
WINE_LOADER=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev clang-format-14 g++-mingw-w64-x86-64-posix
          g++-mingw-w64-i686-posix wine64 xvfb x11-utils xdotool imagemagick
          fonts-liberation googletest libbenchmark-dev libstb-dev wixl msitools zip unzip
          xserver-xephyr chromium libcairo2-dev libx11-dev libxinerama-dev libxrandr-dev
          libfreetype-dev pkg-config xscreensaver lintian)

log() { printf '== %s\n' "$*" >&2; }

# Installs whatever of PACKAGES is missing, with one apt-get update first.
install_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Every flavour is described once in CMakePresets.json, by a configure, a
# build and a test preset of one name (native, win64, win32, fuzz, bench),
# and builds in build/<flavour>. ZANTHE_BUILD moves all the build folders (and
# the Wine prefixes beside them) elsewhere: the configure and test steps are
# then told the folder, and the build step builds that folder, since a build
# preset always builds the folder its configure preset names.
flavour_dir() { printf '%s\n' "$BUILD/$1"; }
moved_build() { [ "$BUILD" != "$ROOT/build" ]; }

# configure <flavour>: runs CMake's configure step every time, so that an
# option changed in CMakePresets.json takes effect in an existing folder; it
# costs a second or two when nothing changed.
configure() {
  [ $# -eq 1 ] || { log "configure: one flavour (its options live in CMakePresets.json)"; return 2; }
  local dir_args=()
  moved_build && dir_args=(-B "$(flavour_dir "$1")")
  (cd "$ROOT" && cmake --preset "$1" "${dir_args[@]}" >/dev/null)
}

# configure_and_build <flavour>: configures, then builds everything, or only
# BUILD_TARGET when that is set (one target or several, separated by spaces).
configure_and_build() {
  [ $# -eq 1 ] || { log "configure_and_build: one flavour (its options live in CMakePresets.json)"; return 2; }
  configure "$1"
  if needs_gallery "$1"; then build_gallery; fi
  log "building $1${BUILD_TARGET:+ ($BUILD_TARGET)}"
  local what=(--preset "$1") targets=()
  moved_build && what=("$(flavour_dir "$1")")
  # shellcheck disable=SC2206 # the list is split on purpose
  [ -n "${BUILD_TARGET:-}" ] && targets=(--target $BUILD_TARGET)
  (cd "$ROOT" && nice cmake --build "${what[@]}" "${targets[@]}" -j"$(nproc)")
}

# run_ctest <flavour> [ctest arguments...]: the flavour's test preset (which
# prints the output of a failing test); -R, -L, -j and the like pass through.
run_ctest() {
  local preset=$1; shift
  local dir_args=()
  moved_build && dir_args=(--test-dir "$(flavour_dir "${preset%%-*}")")
  (cd "$ROOT" && ctest --preset "$preset" "${dir_args[@]}" "$@")
}

# The proof gallery that the installer packages carry, in $BUILD/gallery,
# written by the native gallery compiler.
build_gallery() {
  "$ROOT/scripts/gallery" --out "$BUILD/gallery" >/dev/null
}

# needs_gallery <flavour>: whether a build of that flavour may make the
# installer packages (everything, or the zanthe_msi target).
needs_gallery() {
  case $1 in
    win64 | win32) [[ -z ${BUILD_TARGET:-} || " $BUILD_TARGET " == *" zanthe_msi "* ]] ;;
    *) return 1 ;;
  esac
}

STARTED_PIDS=()
stop_started() {
  if [ -n "${WINEPREFIX:-}" ] && [ -x "$WINESERVER" ]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
  fi
  local pid
  for pid in "${STARTED_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${STARTED_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  STARTED_PIDS=()
}

# Starts a private Xvfb on the first free display number and exports DISPLAY.
start_xvfb() {
  local size=${1:-1920x1080x24} n
  for n in $(seq 90 140); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
    STARTED_PIDS+=($!)
    local i
    for i in $(seq 50); do
      [ -e /tmp/.X11-unix/X$n ] && { export DISPLAY=:$n; return 0; }
      sleep 0.1
    done
    log "Xvfb on :$n did not come up"
    return 1
  done
  return 1
}

# Prepares a Wine prefix under the build folder and keeps one wineserver
# running for the whole session, so each Windows process starts quickly. The
# prefix is booted here, before any test runs: Wine's services started from
# inside ctest would inherit its output pipes and keep ctest waiting.
start_wine() {
  export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix}
  # winemenubuilder would copy the Start-menu shortcuts that installer tests
  # make into the Linux user's desktop menus.
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
  export WINELOADER=$WINE_LOADER WINESERVER
  mkdir -p "$WINEPREFIX"
  start_wineserver
  wine_reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /d 'Liberation Serif' /f
  wine_reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
  # Xvfb runs no window manager: managed windows make Wine wait two seconds for
  # one at every show and hide.
  wine_reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
  # Only the tests' prefix gets the stand-ins for missing system libraries.
  if [ "${ZANTHE_STANDINS:-0}" = 1 ]; then
    install_standins
  fi
}

# Starts the prefix's wineserver and boots the prefix.
start_wineserver() {
  # In the foreground, so that its process id is ours to stop.
  "$WINESERVER" -f -p >/dev/null 2>&1 </dev/null &
  WINESERVER_PID=$!
  STARTED_PIDS+=($WINESERVER_PID)
  "$WINE_LOADER" wineboot -i >/dev/null 2>&1 </dev/null
}

# Stops the wineserver that start_wine started, and with it the prefix's
# Wine processes; the display stays.
stop_wine() {
  [ -n "${WINESERVER_PID:-}" ] || return 0
  "$WINESERVER" -k >/dev/null 2>&1 || true
  wait "$WINESERVER_PID" 2>/dev/null || true
  local kept=() pid
  for pid in "${STARTED_PIDS[@]}"; do
    [ "$pid" = "$WINESERVER_PID" ] || kept+=("$pid")
  done
  STARTED_PIDS=("${kept[@]}")
  WINESERVER_PID=""
}

# start_wine_at_dpi <dpi>: start_wine with the screen at that DPI. Wine reads
# "LogPixels" when its server starts, so the server is started again once the
# value is set. Give the session a prefix of its own (WINEPREFIX), so that
# other sessions stay at 96 DPI.
start_wine_at_dpi() {
  start_wine
  wine_reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
  stop_wine
  start_wineserver
}

# The test stand-ins for system libraries that Wine lacks (tests/standins) go
# into the prefix's system directory, where the framework looks for them.
# Only the test prefix gets them; the saver never ships them.
install_standins() {
  local store=$BUILD/win64/bin/standins
  local system32=$WINEPREFIX/drive_c/windows/system32
  [ -d "$store" ] || return 0
  local name
  for name in Sage.DLL Cornerd.dll PASSWORD.CPL MprStandin.dll; do
    [ -f "$store/$name" ] && cp -f "$store/$name" "$system32/$name"
  done
  return 0
}

wine_reg() {
  "$WINE_LOADER" reg "$@" >/dev/null 2>&1 </dev/null
}
