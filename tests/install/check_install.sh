#!/usr/bin/env bash
# Installs the build into a scratch prefix, checks the standard places of every file, validates the
# installed desktop entry and starts the installed program once (it must find its data there).
set -euo pipefail
build=$1
root=$(mktemp -d /tmp/zendrik-install-XXXXXX)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null
for file in \
  bin/zendrik bin/zendrik-cli lib/zendrik/zendrik lib/zendrik/zendrik-cli \
  lib/zendrik/Sample/Sample.tin lib/zendrik/Template.html lib/zendrik/Languages/Czech.csv \
  lib/zendrik/Languages/German.csv lib/zendrik/Graphics/Icons/zendrik.svg \
  share/applications/zendrik.desktop share/mime/packages/zendrik.xml \
  share/metainfo/org.example.zendrik.metainfo.xml share/icons/hicolor/scalable/apps/zendrik.svg \
  share/icons/hicolor/scalable/mimetypes/application-x-zendrik-tin.svg \
  share/man/man1/zendrik.1.gz share/man/man1/zendrik-cli.1.gz \
  share/doc/zendrik/copyright share/doc/zendrik/changelog.gz; do
  if [ ! -e "$root/usr/$file" ]; then
    echo "missing in the install tree: $file" >&2
    exit 1
  fi
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/zendrik.desktop"
fi
if command -v update-mime-database >/dev/null; then
  # The MIME description is well-formed enough for the database tool.
  mkdir -p "$root/mime/packages"
  cp "$root/usr/share/mime/packages/zendrik.xml" "$root/mime/packages/"
  update-mime-database "$root/mime"
  grep -q "application/x-zendrik-tin" "$root/mime/globs2"
fi
# The installed program starts from its link, in a scratch home, and ends at once.
home=$root/home
mkdir -p "$home/config/Zendrik" "$home/run"
chmod 700 "$home/run"
printf '[Global Options]\r\nShowSplashScreenWhenApplicationStarts=0\r\nAutomaticallyCheckForUpdate=0\r\n' \
  >"$home/config/Zendrik/zendrik.ini"
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run TMPDIR=$home \
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$root/usr/bin/zendrik" -Exit -Log=Debug
# Its windows have their icon (an SVG picture, drawn only with Qt's SVG support).
if ! grep -q "The program's icon is drawn." "$home/config/Zendrik/Log/zendrik.log"; then
  echo "the installed program's icon is not drawn:" >&2
  grep -i "icon" "$home/config/Zendrik/Log/zendrik.log" >&2 || true
  exit 1
fi
# The manual pages are the programs' help.
zgrep -q -e 'Minimized' "$root/usr/share/man/man1/zendrik.1.gz"
zgrep -q -e 'export\\-trf' "$root/usr/share/man/man1/zendrik-cli.1.gz"
echo "install tree complete"
