#!/usr/bin/env bash
# Installs the Debian packages CityDrive builds with, only those that are missing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config python3 clang-format
  libsqlite3-dev nlohmann-json3-dev libglm-dev libfmt-dev
  libbullet-dev librecast-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl-dev libimgui-dev libstb-dev libtinygltf-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri
  libasound2-dev
  ccache
  # The sanitizer build and its fuzz targets: clang 16, the first whose C++20 takes GCC 12's
  # library (std::source_location) and our code (aggregates made with parentheses) as GCC does.
  clang-16 libfuzzer-16-dev libclang-rt-16-dev
  # Every shader is checked as GLSL ES 3.00 too.
  glslang-tools
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These packages are missing and sudo is not available; install them as root: ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
