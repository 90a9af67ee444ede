#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb) with a real window manager (openbox),
# which the offscreen tests lack: stacking, owners of dialogs and clicks through the server.
# The server takes the first free display number (-displayfd), so tests and machines running
# side by side never share one. Exits 77 (a skipped test) when a tool is missing;
# scripts/setup installs them all.
#
#   run_on_openbox.sh <program> [arguments...]
set -u

for tool in Xvfb openbox xdotool xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup installs it): the stacking of windows under a window manager is not tested"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The server writes the display number it took to file descriptor 3. Without -noreset it resets
# whenever its last client leaves, and a client that connects during that reset (openbox while
# the readiness probe below disconnects) is refused: "cannot open display", now and then.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
# The number is written once the server listens; wait until it answers as well.
for _ in $(seq 600); do
  xprop -root >/dev/null 2>&1 && break
  sleep 0.1
done

# openbox's own settings, its state and its caches stay in the scratch folder.
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is ready once it names its check window on the root window.
for _ in $(seq 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
  echo "openbox did not start:"
  cat "$work/openbox.log"
  exit 1
fi

# No session bus here: with a display and no bus address, the bus library would start one by
# forking from a thread of the program, and a fork of a many-threaded sanitized program can
# hang in the child for good. An address that names nothing makes it give up at once.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
echo "display $DISPLAY with openbox"
QT_QPA_PLATFORM=xcb "$@"
