#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages Calorvue needs to build, run and test, when missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libxcb1-dev libxcb-icccm4-dev libxcb-ewmh-dev
    fonts-dejavu-core fonts-liberation2
)
# Building the Debian package and checking it.
paquet=(dpkg-dev file lintian desktop-file-utils appstream python3-debian)
for arg in "$@"; do
    case "$arg" in
    --tests)
        packages+=(libgtest-dev libbenchmark-dev xvfb xauth openbox x11-utils xdotool imagemagick
            clang libclang-rt-14-dev locales-all libfuse3-dev reuse)
        packages+=("${paquet[@]}") ;;
    --paquet)
        packages+=("${paquet[@]}") ;;
    --windows)
        packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
            dpkg-dev xz-utils wine wine64 nsis osslsigncode openssl xvfb xauth openbox x11-utils
            xdotool) ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installation des paquets manquants : ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null; then
    sudo apt-get update
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
else
    # A Debian installed with a root password has no sudo: the user runs the
    # installation as root, then the command again.
    cat >&2 <<FIN
Ces paquets manquent, et sudo n'est pas installé : installez-les en tant que root
(su demande le mot de passe de root), puis relancez la commande :

  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'
FIN
    exit 1
fi
