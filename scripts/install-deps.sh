#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with. Safe to run again: it only installs
# what is missing, and runs apt-get update at most once.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build ccache g++ pkg-config
  # interface
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libgl1-mesa-dev xvfb xauth
  # core libraries
  libprotobuf-dev protobuf-compiler rapidjson-dev libcurl4-openssl-dev nettle-dev liblmdb-dev libspdlog-dev
  zlib1g-dev libminizip-dev libsdl2-dev libsecret-1-dev libssl-dev libcpp-httplib-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # user-perceived characters (grapheme clusters) of texts
  libicu-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
