#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window (from the boot scene). Arguments
# go to the game, e.g.
#   bash tools/play.sh --headless --script tests/scenarios/demo.txt
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
build_dir="${CITYDRIVE_BUILD_DIR:-$root/build}"
cd "$root"
# Without a display the game says so and plays the headless demo tour instead.
exec "$build_dir/citydrive" "$@"
