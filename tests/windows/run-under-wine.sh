#!/usr/bin/env bash
# Runs the Windows host-level check (built by scripts/build-windows.sh) under
# Wine against the two Windows bundles, then checks from the outside that the
# plug-ins made their settings folder in the Wine user's roaming application
# data. Exits non-zero when anything fails.
#
#   tests/windows/run-under-wine.sh [OUTDIR] [-- gtest options]   (default: build-windows)
#
# Wine runs headless in a prefix of the run's own inside OUTDIR; the first start
# creates it (about ten seconds). With KARVEX_HOST_CHECK_DUMP_DIR set (a Linux
# path), the check also writes there what it saw of each bundle (parameter
# names, fresh state), for comparing with the Linux bundles.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)

OUT=build-windows
if [ $# -gt 0 ] && [ "$1" != "--" ]; then OUT=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" = "--" ]; then shift; fi
case "$OUT" in /*) ;; *) OUT="$ROOT/$OUT" ;; esac

CHECK="$OUT/tests/windows/karvex_windows_check.exe"
[ -f "$CHECK" ] || { echo "not built: $CHECK (run scripts/build-windows.sh first)" >&2; exit 1; }

# Debian's /usr/bin/wine would ask for the 32-bit Wine; the 64-bit loader is
# all a 64-bit program needs.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX="$OUT/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="     # no Mono or Gecko installers
unset DISPLAY                                  # headless: nothing here opens a window

say() { echo "== run-under-wine: $*"; }

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  say "creating the Wine prefix $WINEPREFIX"
  "$WINE" wineboot --init >/dev/null 2>&1 || true
  "$WINESERVER" -w
fi

# Start from no settings folder, so that the check sees the one the plug-ins
# make, in whichever user folder Wine gives the run.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/ZuraZattings

# The host-level check: Windows paths of the bundles are compiled in (drive Z:
# is the build machine's root under Wine).
status=0
"$WINE" "$CHECK" --gtest_color=no "$@" || status=$?
"$WINESERVER" -w

# From the outside: the folder is in the roaming application data of the Wine
# user, with the 400-byte settings file.
shopt -s nullglob
folders=("$WINEPREFIX"/drive_c/users/*/AppData/Roaming/ZuraZattings)
shopt -u nullglob
if [ ${#folders[@]} -ne 1 ]; then
  echo "FAILED: expected one ZuraZattings folder in a roaming AppData under $WINEPREFIX/drive_c/users, found ${#folders[@]}" >&2
  status=1
else
  settings="${folders[0]}/Vespiral_plugst.dat"
  size=$(stat -c %s "$settings" 2>/dev/null || echo missing)
  if [ "$size" != 400 ]; then
    echo "FAILED: $settings: expected 400 bytes, found $size" >&2
    status=1
  else
    say "settings folder: ${folders[0]#"$WINEPREFIX"/} (Vespiral_plugst.dat, 400 bytes)"
  fi
fi

if [ $status -eq 0 ]; then say "passed"; else say "FAILED"; fi
exit $status
