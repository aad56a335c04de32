#!/usr/bin/env bash
# Builds Calorvue for 64-bit Windows on this Debian machine: MinGW-w64, and Qt for
# Windows built once per machine from Debian's source (scripts/windows-qt.sh).
# Lays out build-windows/Calorvue, the folder to copy to a Windows computer.
# --tests also builds the Windows tests (scripts/test-windows.sh runs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-windows"
tests=OFF
for arg in "$@"; do
    case "$arg" in
    --tests) tests=ON ;;
    *) echo "usage : scripts/windows.sh [--tests]" >&2; exit 2 ;;
    esac
done

"$root/scripts/deps.sh" --windows
qt=$("$root/scripts/windows-qt.sh" | tail -n1)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALORVUE_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    -DCALORVUE_BUILD_TESTS="$tests" -DCALORVUE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build"
echo "Dossier Windows prêt : $build/Calorvue ($(du -sh "$build/Calorvue" | cut -f1))"
