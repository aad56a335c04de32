#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Calorvue for 64-bit Windows on this Debian machine: MinGW-w64, and Qt for
# Windows built once per machine from Debian's source (scripts/windows-qt.sh).
# Lays out build-windows/Calorvue, the folder to copy to a Windows computer.
# --tests also builds the Windows tests (scripts/test-windows.sh runs them).
# --publication refuses to build while a publisher's setting
# (cmake/reglages.cmake) is empty or an example value, or without a
# code-signing certificate (CALORVUE_SIGN_PKCS12, scripts/signer-windows.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-windows"
tests=OFF
publication=OFF
for arg in "$@"; do
    case "$arg" in
    --tests) tests=ON ;;
    --publication) publication=ON ;;
    *) echo "usage : scripts/windows.sh [--tests] [--publication]" >&2; exit 2 ;;
    esac
done
if [ "$publication" = ON ] && [ -z "${CALORVUE_SIGN_PKCS12:-}" ]; then
    echo "Publication refusée : aucun certificat de signature (CALORVUE_SIGN_PKCS12)" >&2
    exit 1
fi

"$root/scripts/deps.sh" --windows
qt=$("$root/scripts/windows-qt.sh" | tail -n1)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALORVUE_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    -DCALORVUE_BUILD_TESTS="$tests" -DCALORVUE_BUILD_BENCHMARKS=OFF \
    -DCALORVUE_PUBLICATION="$publication" >/dev/null
cmake --build "$build"
echo "Dossier Windows prêt : $build/Calorvue ($(du -sh "$build/Calorvue" | cut -f1))"
