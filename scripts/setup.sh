#!/usr/bin/env bash
# Installs what the suite needs to build and test on Debian 12: as root with apt-get,
# otherwise it says which packages to install.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config gzip
  libsdl2-dev libpng-dev
  console-setup-linux
  libgtest-dev
  xvfb xdotool x11-apps
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installation : ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Paquets Debian manquants : ${missing[*]}" >&2
  echo "Installez-les avec : sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
