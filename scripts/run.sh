#!/usr/bin/env bash
# Starts the desktop program, building it first when needed. Extra arguments go to the program.
# It reuses the test build (build/ci, made by scripts/test.sh) when there is one; otherwise it
# builds the two programs alone in build/run, without tests and benchmarks, so only what building
# and running need is installed. ZENDRIK_JOBS limits the parallel jobs of the build (all cores by
# default).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Zendrik needs a graphical display, and none was found (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
  echo "Run it on a desktop, or under a virtual display: xvfb-run -a scripts/run.sh" >&2
  exit 1
fi
scripts/setup.sh run
# The compiler cache is shared with the test build.
export CCACHE_BASEDIR=$PWD
if [ -f build/ci/CMakeCache.txt ]; then
  tree=build/ci
else
  tree=build/run
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDRIK_BUILD_TESTS=OFF \
    -DZENDRIK_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$tree" -j "${ZENDRIK_JOBS:-$(nproc)}" --target zendrik zendrik-cli
exec "$tree/src/zendrik" "$@"
