#!/usr/bin/env bash
# Builds the desktop program and starts it. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release --target zendrik zendrik-cli
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Zendrik needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "Run it on a desktop, or under a virtual display: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
exec build/release/src/zendrik "$@"
