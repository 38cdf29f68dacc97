#!/usr/bin/env bash
# Makes the Debian package of a build and checks what a distribution checks: its fields, that its
# change log names its version, its files, and lintian's verdict (no error, no warning, and none of
# the hardening notes) when lintian is installed.
set -euo pipefail
build=$1
out=$(mktemp -d /tmp/zendrik-package-XXXXXX)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  exit 1
}
deb=$(ls "$out"/*.deb)
field() { dpkg-deb -f "$deb" "$1"; }
fail() {
  echo "$*" >&2
  exit 1
}
[ "$(field Section)" = misc ] || fail "section: $(field Section)"
field Depends | grep -q 'libqt6svg6' || fail "Depends lacks libqt6svg6: $(field Depends)"
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the linked libraries: $(field Depends)"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no extended description"
version=$(field Version)
mkdir "$out/tree"
dpkg-deb -x "$deb" "$out/tree"
first=$(zcat "$out/tree/usr/share/doc/zendrik/changelog.gz" | sed -n 1p)
[[ $first == "zendrik ($version) "* ]] || fail "the change log's first entry is not version $version: $first"
for file in usr/share/man/man1/zendrik.1.gz usr/share/man/man1/zendrik-cli.1.gz usr/share/doc/zendrik/copyright; do
  [ -e "$out/tree/$file" ] || fail "missing in the package: $file"
done
if command -v lintian >/dev/null; then
  # Root gets a note that lintian prefers a user; it is no finding.
  if ! lintian --fail-on error,warning --display-info "$deb" >"$out/lintian.log" 2>&1; then
    cat "$out/lintian.log" >&2
    fail "lintian found errors or warnings"
  fi
  if grep -q 'hardening-' "$out/lintian.log"; then
    cat "$out/lintian.log" >&2
    fail "the programs lack hardening flags"
  fi
  cat "$out/lintian.log"
else
  echo "lintian is not installed: the package's fields and files were checked without it"
fi
echo "package $(basename "$deb") complete"
