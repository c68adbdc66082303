#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian, the menu entries and AppStream
# metadata, its size, and each program run headless from the package unpacked into a
# temporary root, started by its menu entry's command for a pupil with a fresh home
# (installed_package_tests, made by the test build). The screenshots that the metadata
# names are left in build/captures.
#   scripts/check-package.sh      (after scripts/test.sh, whose build it uses; else it
#                                  makes that build)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
tests="$top/build/packaging/installed_package_tests"
"$top/scripts/build.sh" test >&2
# A package built only to be checked, never shipped: its maintainer says so.
export SUITE_MAINTAINER="${SUITE_MAINTAINER:-Vérification du paquet <verification@exercices-maths.invalid>}"
deb="$("$top/scripts/package.sh")"
echo "Paquet : $deb"
# Reproducible: the same source gives the same bytes, whenever its files were touched.
first="$(sha256sum "$deb" | cut -d' ' -f1)"
touch "$top"/packaging/* "$top"/data/*
deb="$("$top/scripts/package.sh")"
second="$(sha256sum "$deb" | cut -d' ' -f1)"
echo "Empreintes des deux constructions : $first $second"
if [ "$first" != "$second" ]; then
  echo "deux constructions du paquet diffèrent" >&2
  exit 1
fi

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

# Errors and warnings fail (a warning kept is overridden, with why, in
# packaging/lintian-overrides); the pedantic and informational tags are shown.
lintian --pedantic --display-info --fail-on error,warning "$deb"

size="$(dpkg-deb -f "$deb" Installed-Size)"
echo "Taille installée : ${size} Kio"
if [ "$size" -ge 5120 ]; then
  echo "le paquet installé dépasse 5 Mio" >&2
  exit 1
fi

dpkg-deb -x "$deb" "$root"
# No placeholder address is left for a user or a distribution to read.
placeholders="$( (grep -rla 'example\.org' "$root"; dpkg-deb -I "$deb" | grep -l 'example\.org';
                 find "$root" -name '*.gz' -exec zgrep -l 'example\.org' {} +) || true)"
if [ -n "$placeholders" ]; then
  echo "le paquet nomme encore example.org : $placeholders" >&2
  exit 1
fi
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic --no-color "$root"/usr/share/metainfo/*.metainfo.xml

SUITE_PACKAGE_ROOT="$root" SUITE_CAPTURE_DIR="$top/build/captures" \
  "$tests"
