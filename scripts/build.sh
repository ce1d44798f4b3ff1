#!/usr/bin/env bash
# Builds the plug-in (VST3 bundle, Standalone app, render tool) and renders the demo: the
# render tool's own drum loop through the built VST3 bundle, into out/demo.wav.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/setup.sh"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build"

mkdir -p "$root/out"
"$root/build/tools/rivetfall_render" --out "$root/out/demo.wav"
echo "demo: $root/out/demo.wav"
