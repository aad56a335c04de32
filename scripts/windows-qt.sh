#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Qt for 64-bit Windows (MinGW-w64) from Debian's own qtbase source,
# once per machine, into a cache folder named by version and options.
# Prints the install folder on its last line. Set CALORVUE_QT_CACHE to move
# the cache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=6.4.2
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_testlib=ON -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_mimetype_database=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
)
tag=$(printf '%s\n' "${options[@]}" | sha1sum | cut -c1-8)
cache="${CALORVUE_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/calorvue}"
prefix="$cache/qt-$version-mingw64-$tag"
if [ -x "$prefix/bin/qt-cmake" ] && [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

"$root/scripts/deps.sh" --windows >&2

work="$cache/qt-$version-source"
mkdir -p "$work"
if [ ! -d "$work/src/CMakeLists.txt" ] && [ ! -f "$work/src/CMakeLists.txt" ]; then
    # Debian's sources, read from a private apt configuration of our own:
    # the machine's package sources are left untouched.
    apt="$work/apt"
    mkdir -p "$apt/lists/partial"
    : >"$apt/sources.list"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f"
        echo
    done >"$apt/deb-src.sources"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt/sources.list"
    fi
    aptopts=(-o "Dir::Etc::sourcelist=$apt/sources.list"
        -o "Dir::Etc::sourceparts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists"
        -o "Dir::Cache::archives=$apt/archives")
    mkdir -p "$apt/parts" "$apt/archives/partial"
    mv "$apt/deb-src.sources" "$apt/parts/debian.sources"
    echo "Téléchargement des sources de Qt $version (paquet source qt6-base de Debian)" >&2
    apt-get "${aptopts[@]}" update >&2
    rm -rf "$work/dl" && mkdir -p "$work/dl"
    debversion=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    case "$debversion" in
    "$version"*) ;;
    *) echo "ÉCHEC : qt6-base-dev $debversion installé, Qt $version attendu" >&2; exit 1 ;;
    esac
    (cd "$work/dl" && apt-get "${aptopts[@]}" source --download-only "qt6-base=$debversion" >&2)
    rm -rf "$work/src"
    tar -xf "$work"/dl/qt6-base_*.orig.tar.* -C "$work"
    mv "$work"/qtbase-everywhere-src-* "$work/src"
fi

build="$work/build-$tag"
mkdir -p "$build"
echo "Construction de Qt $version pour Windows dans $prefix (une seule fois par machine)" >&2
start=$(date +%s)
cmake -S "$work/src" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${options[@]}" >&2
cmake --build "$build" --parallel >&2
cmake --install "$build" >&2
touch "$prefix/.complete"
echo "Qt $version pour Windows construit en $(( $(date +%s) - start )) s" >&2
echo "$prefix"
