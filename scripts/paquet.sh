#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package of Calorvue, build-paquet/calorvue_<version>_<arch>.deb,
# and prints its path. --publication refuses to build while a publisher's
# setting (cmake/reglages.cmake) is empty or an example value.
# CALORVUE_BUILD_PAQUET names another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${CALORVUE_BUILD_PAQUET:-$root/build-paquet}"
publication=OFF
for arg in "$@"; do
    case "$arg" in
    --publication) publication=ON ;;
    *) echo "usage : scripts/paquet.sh [--publication]" >&2; exit 2 ;;
    esac
done

"$root/scripts/deps.sh" --paquet
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCALORVUE_BUILD_TESTS=OFF -DCALORVUE_BUILD_BENCHMARKS=OFF \
    -DCALORVUE_PUBLICATION="$publication" >/dev/null
cmake --build "$build"
rm -f "$build"/calorvue_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/calorvue_*.deb
