#!/usr/bin/env bash
# Installs the Debian packages that Zendrik needs:
#   scripts/setup.sh          everything: building, running, testing and packaging (scripts/test.sh)
#   scripts/setup.sh run      only building and running the programs (scripts/run.sh)
# Does nothing when they are all present, so it is safe to call before every build. Works as root
# and, for another user, through sudo.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build ccache g++
  libicu-dev qt6-base-dev libqt6svg6 qt6-qpa-plugins fonts-dejavu-core xdg-utils
)
test_packages=(
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth python3
  desktop-file-utils appstream shared-mime-info poppler-utils
  dpkg-dev file lintian help2man gzip
)

case "${1:-all}" in
  run) packages=("${run_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "Usage: scripts/setup.sh [run|all]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}), or install sudo and run this again." >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
