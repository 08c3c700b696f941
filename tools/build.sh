#!/usr/bin/env bash
# Configures and builds CityDrive. Settings come from the environment:
#   CITYDRIVE_BUILD_DIR    build folder (default: build beside the sources)
#   CITYDRIVE_BUILD_TYPE   CMake build type (default: Release)
#   CITYDRIVE_CMAKE_ARGS   more CMake options, e.g. "-DCITYDRIVE_SANITIZE=ON -DCITYDRIVE_BENCH=OFF"
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${CITYDRIVE_BUILD_DIR:-$root/build}"
build_type="${CITYDRIVE_BUILD_TYPE:-Release}"
read -r -a extra_args <<<"${CITYDRIVE_CMAKE_ARGS:-}"

generator=(-G Ninja)
# A folder configured before keeps its generator; naming another one would make CMake refuse.
if [ -f "$build_dir/CMakeCache.txt" ]; then
  generator=()
fi
cmake -S "$root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE="$build_type" "${extra_args[@]}"
cmake --build "$build_dir" -j"$(nproc)"
