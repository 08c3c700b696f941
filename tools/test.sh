#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Takes the same environment settings as
# tools/build.sh (CITYDRIVE_BUILD_DIR, CITYDRIVE_BUILD_TYPE, CITYDRIVE_CMAKE_ARGS).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/install-deps.sh"
bash "$root/tools/check-layers" "$root"
bash "$root/tools/check-format"
bash "$root/tools/build.sh"
build_dir="${CITYDRIVE_BUILD_DIR:-$root/build}"

# The player's tests open a window. Without a display, a virtual one (Xvfb, with Mesa's software
# OpenGL) stands in for the run; without Xvfb those tests skip and say why.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for number in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$number" ] && break
      sleep 0.1
    done
    export DISPLAY=":$number"
    echo "tests: using a virtual display $DISPLAY (Xvfb)"
    break
  done
fi
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
