#!/usr/bin/env bash
# Cross-builds both plug-ins for 64-bit Windows on this Debian machine, with the
# same CMake project as the Linux build, plus the host-level check program that
# loads the two bundles as a Windows host does (tests/windows/run-under-wine.sh
# runs it under Wine).
#
#   scripts/build-windows.sh [OUTDIR]        (default: build-windows)
#
# 1. Installs what the cross build needs from Debian's packages (only what is
#    missing; when everything is there it just checks).
# 2. Builds static libpng and libjpeg-turbo for the target from Debian's source
#    packages: Debian's JUCE uses the system's image libraries and Debian has
#    no mingw build of them. Done once per OUTDIR (OUTDIR/deps), then skipped.
# 3. Configures the project with cmake/toolchain-mingw64.cmake and builds the
#    two bundles and the check program in Release.
# 4. Checks each bundle's library: a PE32+ DLL exporting GetPluginFactory,
#    InitDll and ExitDll that imports only DLLs Windows itself provides.
#
# KARVEX_JOBS sets the number of parallel compile jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

OUT=${1:-build-windows}
case "$OUT" in /*) ;; *) OUT="$ROOT/$OUT" ;; esac
JOBS=${KARVEX_JOBS:-$(nproc)}
TRIPLE=x86_64-w64-mingw32
DEPS="$OUT/deps"
PREFIX="$DEPS/prefix"
TOOLCHAIN="$ROOT/cmake/toolchain-mingw64.cmake"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

say() { echo "== build-windows: $*"; }

# Runs a command with its output kept in a log, shown only when it fails.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "failed: $*" >&2
    exit 1
  fi
  rm -f "$log"
}

#------------------------------------------------------------------------------
# 1. Packages

WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64 libz-mingw-w64-dev
  wine64 wine xvfb xauth
  dpkg-dev
)

install_packages() {
  # The host side of the build (CMake, Ninja, JUCE's modules and juceaide,
  # GoogleTest's sources) is what the Linux build needs too.
  ./scripts/install-deps.sh

  local missing=() p
  for p in "${WINDOWS_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    say "cross-build packages are installed"
    return
  fi
  say "installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

#------------------------------------------------------------------------------
# 2. libpng and libjpeg-turbo for the target

# The Debian archive the binary packages come from (deb822 or one-line form).
debian_archive_uri() {
  local codename=$1 uri=""
  shopt -s nullglob
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    uri=$(awk -v suite="$codename" '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/)  types = $i
          if ($i ~ /^URIs:/)   uris = $i
          if ($i ~ /^Suites:/) suites = $i
        }
        if (types ~ /(^|[ \t])deb([ \t]|$)/ && (" " suites " ") ~ (" " suite " ")) {
          sub(/^URIs:[ \t]*/, "", uris); split(uris, u, /[ \t]+/); print u[1]; exit
        }
      }' "$f")
    [ -n "$uri" ] && break
  done
  shopt -u nullglob
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk -v suite="$codename" '$1 == "deb" {
            n = 2; if ($2 ~ /^\[/) { while ($n !~ /\]$/) n++; n++ }
            if ($(n + 1) == suite) { print $n; exit } }' /etc/apt/sources.list)
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}

# apt-get source needs a deb-src entry for the same archive and suites as the
# binary packages, so that the sources match what is installed.
ensure_deb_src() {
  if apt-cache showsrc libpng1.6 >/dev/null 2>&1 && apt-cache showsrc libjpeg-turbo >/dev/null 2>&1; then
    return
  fi
  local codename uri list=/etc/apt/sources.list.d/karvex-deb-src.sources
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uri=$(debian_archive_uri "$codename")
  say "adding source packages of $uri $codename to $list"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  {
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: $codename $codename-updates"
    echo "Components: main"
    if [ -f "$keyring" ]; then echo "Signed-By: $keyring"; fi
  } | $SUDO tee "$list" >/dev/null
  $SUDO apt-get update -qq
}

# Unpacks a Debian source package (with Debian's patches applied) into
# $DEPS/src and prints its folder.
fetch_source() {
  local package=$1 log="$DEPS/apt-get-source-$1.log"
  mkdir -p "$DEPS/src"
  (cd "$DEPS/src" && rm -rf "$package"-* "$package"_* && apt-get source "$package" >"$log" 2>&1) ||
    { cat "$log" >&2; echo "apt-get source $package failed" >&2; exit 1; }
  find "$DEPS/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1
}

build_libjpeg() {
  local src build=$DEPS/build/libjpeg-turbo
  src=$(fetch_source libjpeg-turbo)
  say "libjpeg-turbo from $(basename "$src")"
  rm -rf "$build"
  quietly cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  quietly cmake --build "$build" -j "$JOBS" --target jpeg-static
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  cp "$build/libjpeg.a" "$PREFIX/lib/"
  cp "$build/jconfig.h" "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" \
     "$src/jpegint.h" "$PREFIX/include/"      # JUCE defines JPEG_INTERNALS
  # Windows' rpcndr.h, which windows.h always reads, defines boolean as
  # unsigned char, and libjpeg's Windows jconfig.h then leaves out its own
  # typedef. JUCE includes jpeglib.h inside a namespace of its own, where the
  # global one is not found: declare it there too (the same type).
  sed -i 's/^#ifndef __RPCNDR_H__.*$/#if 1  \/* boolean: declared in every namespace that includes this *\//' \
    "$PREFIX/include/jconfig.h"
  grep -q 'typedef unsigned char boolean;' "$PREFIX/include/jconfig.h" ||
    { echo "jconfig.h: the boolean typedef was not found" >&2; exit 1; }
}

build_libpng() {
  local src build=$DEPS/build/libpng
  src=$(fetch_source libpng1.6)
  say "libpng from $(basename "$src")"
  rm -rf "$build"
  quietly cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF
  quietly cmake --build "$build" -j "$JOBS" --target png_static
  mkdir -p "$PREFIX/lib" "$PREFIX/include"
  cp "$build/libpng16.a" "$PREFIX/lib/"
  cp "$src/png.h" "$src/pngconf.h" "$build/pnglibconf.h" "$PREFIX/include/"
}

build_image_libraries() {
  local stamp="$DEPS/image-libraries.done"
  if [ -f "$stamp" ] && [ -f "$PREFIX/lib/libpng16.a" ] && [ -f "$PREFIX/lib/libjpeg.a" ]; then
    say "libpng and libjpeg-turbo for the target: built already ($(cat "$stamp"))"
    return
  fi
  local began
  began=$(date +%s)
  rm -f "$stamp"
  ensure_deb_src
  build_libjpeg
  build_libpng
  (cd "$DEPS/src" && ls -d */ | tr -d / | tr '\n' ' ') > "$stamp"
  rm -rf "$DEPS/build" "$DEPS"/apt-get-source-*.log
  say "libpng and libjpeg-turbo for the target built in $(( $(date +%s) - began )) s"
}

#------------------------------------------------------------------------------
# 3. The project

juce_package_dir() {
  local config
  config=$(ls -d /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake 2>/dev/null | sort -V | tail -n 1)
  [ -n "$config" ] || { echo "JUCE's CMake package was not found" >&2; exit 1; }
  dirname "$config"
}

build_project() {
  # The toolchain's flags go into the CMake cache when it is made; a changed
  # toolchain file only takes effect in a fresh cache.
  local stamp="$OUT/toolchain.sha256" sum
  sum=$(sha256sum "$TOOLCHAIN" | cut -d ' ' -f 1)
  if [ -f "$OUT/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" != "$sum" ]; then
    say "the toolchain file changed: configuring afresh"
    rm -f "$OUT/CMakeCache.txt"
  fi

  say "configuring $OUT"
  quietly cmake -S "$ROOT" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DKARVEX_WINDOWS_DEPS="$PREFIX" \
    -DJUCE_DIR="$(juce_package_dir)" \
    -DKARVEX_BUILD_TESTS=OFF -DKARVEX_BUILD_BENCHMARKS=OFF -DKARVEX_BUILD_TOOLS=OFF \
    -DKARVEX_BUILD_HOST_CHECK=ON
  echo "$sum" > "$stamp"
  say "building with $JOBS jobs"
  cmake --build "$OUT" -j "$JOBS"
}

#------------------------------------------------------------------------------
# 4. What a Windows host gets

# DLLs every Windows (and Wine) provides; anything else would have to be
# shipped beside the plug-in, which a VST3 bundle cannot do.
is_system_dll() {
  local name=${1,,}
  case "$name" in
    lib*.dll|*mingw*|zlib*.dll) return 1 ;;
  esac
  [ -n "$(find /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows \
            -maxdepth 1 -iname "$name" 2>/dev/null | head -n 1)" ]
}

check_bundle() {
  local bundle=$1 name dll dump export
  name=$(basename "$bundle" .vst3)
  dll="$bundle/Contents/x86_64-win/$name.vst3"
  [ -f "$dll" ] || { echo "missing: $dll" >&2; return 1; }
  dump=$("$TRIPLE-objdump" -p "$dll")
  grep -q '^Magic[[:space:]]*020b[[:space:]]*(PE32+)' <<<"$dump" || { echo "$dll: not PE32+" >&2; return 1; }
  grep -q 'Characteristics.*DLL' <<<"$dump" || grep -q '^[[:space:]]*DLL$' <<<"$dump" ||
    { echo "$dll: not a DLL" >&2; return 1; }
  for export in GetPluginFactory InitDll ExitDll; do
    # Export table rows end with the symbol's name.
    awk '/^\[Ordinal\/Name Pointer\] Table/ { t = 1; next } t && NF == 0 { t = 0 } t' <<<"$dump" |
      grep -q "[[:space:]]$export\$" || { echo "$dll: does not export $export" >&2; return 1; }
  done
  local imports dll_name bad=0
  imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
  for dll_name in $imports; do
    if ! is_system_dll "$dll_name"; then
      echo "$dll: imports $dll_name, which Windows does not provide" >&2
      bad=1
    fi
  done
  [ $bad -eq 0 ] || return 1
  say "$name: PE32+ DLL, exports GetPluginFactory InitDll ExitDll, imports $(echo $imports | tr ' ' ',')"
}

check_bundles() {
  local found=0 bundle
  for bundle in "$OUT"/KarvexInstrument_artefacts/Release/VST3/*.vst3 \
                "$OUT"/KarvexControl_artefacts/Release/VST3/*.vst3; do
    [ -d "$bundle" ] || continue
    check_bundle "$bundle"
    found=$((found + 1))
  done
  [ $found -eq 2 ] || { echo "expected 2 bundles, found $found" >&2; exit 1; }
}

#------------------------------------------------------------------------------

start=$(date +%s)
install_packages
build_image_libraries
build_project
check_bundles
say "done in $(( $(date +%s) - start )) s: $OUT"
