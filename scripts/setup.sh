#!/usr/bin/env bash
# Installs what the suite needs on Debian 12: as root with apt-get, otherwise it says which
# packages to install.
#   scripts/setup.sh            what building and running the programs needs
#   scripts/setup.sh test       also what the tests need (window, fuzzing, network folder,
#                               browser, package checks)
#   scripts/setup.sh package    what building the Debian package needs
set -euo pipefail

# GoogleTest too: the build configures the tests unless told otherwise. espeak-ng reads
# aloud (--voix), its French voice in espeak-ng-data.
build=(g++ cmake ninja-build pkg-config gzip libsdl2-dev libpng-dev console-setup-linux libgtest-dev
       libjpeg62-turbo-dev libgif-dev libwebp-dev libstb-dev
       libcpp-httplib-dev nlohmann-json3-dev libespeak-ng-dev espeak-ng-data)
# A real window under a virtual X server, driven and captured; a Wayland compositor nested
# in it for SDL's Wayland driver.
window=(xvfb xdotool x11-apps weston)
# Fuzzing and sanitizers (clang's libFuzzer and runtimes; llvm for symbolised reports).
fuzz=(clang libclang-rt-14-dev llvm)
# A real network folder: sshfs over a local sshd, and SMB (Samba on 127.0.0.1, smbnetfs).
share=(openssh-server sshfs fuse3 samba smbnetfs smbclient)
# The teacher's report and workshop opened in a real browser, driven by WebDriver.
report=(chromium chromium-driver python3-selenium)
# The Debian package and its checks.
package=(dpkg-dev fakeroot lintian desktop-file-utils appstream)

packages=("${build[@]}")
case "${1:-}" in
  "") ;;
  test) packages+=("${window[@]}" "${fuzz[@]}" "${share[@]}" "${report[@]}" "${package[@]}") ;;
  package) packages+=("${package[@]}") ;;
  *) echo "usage : scripts/setup.sh [test|package]" >&2; exit 2 ;;
esac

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
