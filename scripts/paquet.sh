#!/usr/bin/env bash
# Builds the Debian package of Calorvue, build-paquet/calorvue_<version>_<arch>.deb,
# and prints its path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-paquet"

"$root/scripts/deps.sh" --paquet
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCALORVUE_BUILD_TESTS=OFF -DCALORVUE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/calorvue_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/calorvue_*.deb
