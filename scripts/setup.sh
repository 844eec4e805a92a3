#!/usr/bin/env bash
# Installs the dependencies, builds both plug-ins in Release and installs the two
# .vst3 bundles into the user's VST3 folder.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

BUILD_DIR=${KARVEX_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" --target KarvexInstrument_VST3 KarvexControl_VST3

DEST="${VST3_DIR:-$HOME/.vst3}"
mkdir -p "$DEST"
for bundle in "$BUILD_DIR"/KarvexInstrument_artefacts/Release/VST3/*.vst3 \
              "$BUILD_DIR"/KarvexControl_artefacts/Release/VST3/*.vst3; do
  name=$(basename "$bundle")
  rm -rf "$DEST/$name.tmp"
  cp -R "$bundle" "$DEST/$name.tmp"
  rm -rf "$DEST/$name"
  mv "$DEST/$name.tmp" "$DEST/$name"
  echo "Installed: $DEST/$name"
done
