#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Windows folder (scripts/windows.sh, same options: --tests,
# --publication), then its setup
# and its portable archive: build-windows/Calorvue-VERSION-setup.exe and
# build-windows/Calorvue-VERSION-portable.zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-windows"

"$root/scripts/windows.sh" "$@"
cmake --build "$build" --target installeur-windows
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for f in "$build/Calorvue-$version-setup.exe" "$build/Calorvue-$version-portable.zip"; do
    echo "$f ($(du -h "$f" | cut -f1))"
done
