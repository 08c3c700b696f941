#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to the game, e.g.
#   bash tools/play.sh --headless --script tests/scenarios/demo.txt
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh"
build_dir="${CITYDRIVE_BUILD_DIR:-$root/build}"
cd "$root"
if [ "$#" -eq 0 ]; then
  # No desktop player yet: the headless demo tour is what there is to see.
  set -- --headless
fi
exec "$build_dir/citydrive" "$@"
