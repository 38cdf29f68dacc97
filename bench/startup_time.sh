#!/usr/bin/env bash
# Time from the start of the desktop program to the first paint of its main window, over several
# runs in a scratch home (not a first run: no options dialog; no splash, no update check). With
# FILE, the program opens that tournament at start (a copy, so the runs leave it untouched).
#   bench/startup_time.sh [PROGRAM] [RUNS] [FILE]
# Uses the virtual display when xvfb-run exists, else the offscreen platform.
set -euo pipefail
program=${1:-build/ci/src/zendrik}
runs=${2:-10}
file=${3:-}
home=$(mktemp -d /tmp/zendrik-startup-XXXXXX)
trap 'rm -rf "$home"' EXIT
args=()
if [ -n "$file" ]; then
  mkdir -p "$home/tournament"
  base=${file%.*}
  for ext in tin tpl tro trd; do [ -e "$base.$ext" ] && cp "$base.$ext" "$home/tournament/"; done
  args=("$home/tournament/$(basename "$file")")
fi
mkdir -p "$home/config/Zendrik" "$home/run"
chmod 700 "$home/run"
printf '[Global Options]\r\nShowSplashScreenWhenApplicationStarts=0\r\nAutomaticallyCheckForUpdate=0\r\n' \
  >"$home/config/Zendrik/zendrik.ini"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run TMPDIR=$home
export ZENDRIK_FIRST_PAINT_EXIT=1
launcher=()
if command -v xvfb-run >/dev/null && [ -z "${DISPLAY:-}" ]; then
  launcher=(xvfb-run -a)
elif [ -z "${DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
times=()
for _ in $(seq "$runs"); do
  # xvfb-run itself takes a moment to bring the display up; the program's start is taken inside it.
  out=$("${launcher[@]}" bash -c 'echo "start $(date +%s%N)"; exec "$0" "$@"' "$program" "${args[@]}")
  start=$(sed -n 's/^start //p' <<<"$out")
  paint=$(sed -n 's/^first-paint //p' <<<"$out")
  times+=($(((paint - start) / 1000000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start to first paint${file:+ with $(basename "$file")} over $runs runs (ms): min ${sorted[0]}, median ${sorted[$((runs / 2))]}, max ${sorted[$((runs - 1))]}"
