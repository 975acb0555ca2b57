#!/bin/sh
# Runs the built test suite as it runs in a desktop terminal: DISPLAY names a
# live X server (a private Xvfb) and WAYLAND_DISPLAY is set. No test may
# open a window on them, or wait for one.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

display=""
for n in 61 62 63 64 65 66 67 68 69; do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT INT TERM
i=0
until [ -e "/tmp/.X11-unix/X${display#:}" ]; do
    i=$((i + 1))
    [ $i -lt 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
cd "$BUILD"
# The DOS cases run in DOSBox, which never looks at the display.
DISPLAY=$display WAYLAND_DISPLAY=wayland-glymora-test ctest --output-on-failure -j "$JOBS" --timeout 120 -LE dos
