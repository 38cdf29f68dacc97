#!/bin/sh
# A desktop session for looking at the program by eye or driving it through the accessibility
# bus: a virtual screen (Xvfb), the openbox window manager, a session bus with the accessibility
# services, and a private home folder. Prints the variables to use; stop it with its "stop".
#
#   eval "$(tools/desktop-session.sh start :77 /tmp/zendrik-look)"
#   build/dev/src/zendrik &          # runs in that session
#   import -window root shot.png     # a picture of the screen
#   tools/desktop-session.sh stop /tmp/zendrik-look
set -eu
command=${1:-}
case "$command" in
start)
  display=${2:-:77}
  home=${3:-/tmp/zendrik-desktop}
  mkdir -p "$home"
  Xvfb "$display" -screen 0 ${ZENDRIK_SCREEN:-1280x800x24} -nolisten tcp >"$home/xvfb.log" 2>&1 &
  echo $! >"$home/xvfb.pid"
  for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$home/dbus.txt"
  bus=$(sed -n 1p "$home/dbus.txt")
  sed -n 2p "$home/dbus.txt" >"$home/dbus.pid"
  DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus openbox >"$home/openbox.log" 2>&1 &
  echo $! >"$home/openbox.pid"
  DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus /usr/libexec/at-spi-bus-launcher --launch-immediately \
    >"$home/atspi.log" 2>&1 &
  echo $! >"$home/atspi.pid"
  sleep 1
  echo "export DISPLAY=$display DBUS_SESSION_BUS_ADDRESS='$bus' HOME='$home' XDG_CONFIG_HOME='$home/.config'"
  echo "export XDG_DATA_HOME='$home/.local/share' XDG_RUNTIME_DIR='$home/run' QT_ACCESSIBILITY=1"
  echo "export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0"
  mkdir -p "$home/run" && chmod 700 "$home/run"
  ;;
stop)
  home=${2:-/tmp/zendrik-desktop}
  for service in atspi openbox xvfb; do
    [ -f "$home/$service.pid" ] && kill "$(cat "$home/$service.pid")" 2>/dev/null || true
    rm -f "$home/$service.pid"
  done
  [ -f "$home/dbus.pid" ] && kill "$(cat "$home/dbus.pid")" 2>/dev/null || true
  rm -f "$home/dbus.pid"
  ;;
*)
  echo "usage: $0 start [DISPLAY] [HOME] | stop [HOME]" >&2
  exit 2
  ;;
esac
