#!/usr/bin/env bash
# Builds everything and runs every test, in five phases:
#  1. g++ build with warnings as errors (programs, tests, benchmarks);
#  2. its tests: core, GUI (offscreen), command line, install tree and package;
#  3. clang build of the core with AddressSanitizer + UndefinedBehaviorSanitizer;
#  4. the core tests under the sanitizers;
#  5. a short smoke run of every libFuzzer target.
# Every phase runs even when an earlier one failed (a phase whose build failed is not run); the
# last lines sum up each phase, the skipped tests with their reasons and the count of all tests.
# The exit code is 1 when anything failed. ZENDRIK_JOBS limits the parallel jobs (all cores by
# default).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
scripts/setup.sh || exit 1
jobs=${ZENDRIK_JOBS:-$(nproc)}
# The compiler cache is shared between the build folders (and with scripts/run.sh).
export CCACHE_BASEDIR=$PWD
reports=build/test-reports
rm -rf "$reports"
mkdir -p "$reports"
results=()

# build PHASE FOLDER CMAKE-ARGUMENTS...: configures and builds, records ok or failed.
build() {
  local phase=$1 folder=$2
  shift 2
  if cmake -S . -B "$folder" -G Ninja "$@" >/dev/null && cmake --build "$folder" -j "$jobs"; then
    results+=("$phase=ok")
    return 0
  fi
  results+=("$phase=failed")
  return 1
}

# run_tests PHASE FOLDER CTEST-ARGUMENTS...: runs ctest, keeping its report for the summary.
run_tests() {
  local phase=$1 folder=$2 report
  shift 2
  report=$PWD/$reports/$(echo "$phase" | tr -c 'a-z0-9\n' '-').xml
  ctest --test-dir "$folder" --output-on-failure -j "$jobs" --output-junit "$report" "$@"
  results+=("$phase=$report")
}

if build "g++ build" build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENDRIK_WERROR=ON; then
  run_tests "g++ tests" build/ci
else
  results+=("g++ tests=missing")
fi

if build "clang build" build/asan -DCMAKE_BUILD_TYPE=Debug -DZENDRIK_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZENDRIK_SANITIZE=ON; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  run_tests "sanitizer tests" build/asan -LE fuzz
  run_tests "fuzz smoke" build/asan -L fuzz
else
  results+=("sanitizer tests=missing" "fuzz smoke=missing")
fi

python3 scripts/test_summary.py "${results[@]}"
