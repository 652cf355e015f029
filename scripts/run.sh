#!/usr/bin/env bash
# Installs what is missing, builds, and opens setup with the default skin and the sample game.
# Usage: scripts/run.sh [windows|macos]   (which build; both run natively here)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

build=${1:-windows}
if [[ $build != windows && $build != macos ]]; then
  echo "Usage: $0 [windows|macos]" >&2
  exit 2
fi

require_packages "${build_packages[@]}" "${run_packages[@]}"
cmake -S . -B build/run -G Ninja -DBUILD_TESTING=OFF --log-level=WARNING
cmake --build build/run

if [[ $(uname) != Darwin && -z ${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-} ]]; then
  echo "setup is built, but there is no display to open it on: DISPLAY is not set." >&2
  exit 1
fi
cd "build/run/demo/$build"
./setup || { echo "setup failed. The end of $PWD/Setup.log:" >&2; tail -n 6 Setup.log >&2; exit 1; }
