#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Takes the same environment settings as
# tools/build.sh (CITYDRIVE_BUILD_DIR, CITYDRIVE_BUILD_TYPE, CITYDRIVE_CMAKE_ARGS).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
build_dir="${CITYDRIVE_BUILD_DIR:-$root/build}"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
