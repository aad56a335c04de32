#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Windows folder, its setup and the Windows tests (scripts/installeur-windows.sh --tests),
# signed with a certificate made for the run, and checks every signature;
# then runs those tests under Wine on a private X server with a window manager:
# the suites that do not depend on the platform backend, the Win32 backend's
# own, the folder's imports, and the program end to end against the Windows
# build of the station simulator; then the setup, installed and uninstalled in
# a prefix of its own. Wine's prefix is the build folder's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-windows"

if [ "${1:-}" != "--on-display" ]; then
    # A throw-away code-signing certificate, made for this run: the folder's
    # programs and DLLs, the setup and its uninstaller are signed with it, and
    # every signature is checked with it as the only trusted root.
    "$root/scripts/deps.sh" --windows
    essai="$build/signature-essai"
    rm -rf "$essai"
    mkdir -p "$essai"
    openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=Calorvue (essai)" \
        -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
        -keyout "$essai/cle.pem" -out "$essai/certificat.pem" 2>/dev/null
    motdepasse=$(openssl rand -hex 16)
    openssl pkcs12 -export -inkey "$essai/cle.pem" -in "$essai/certificat.pem" \
        -out "$essai/certificat.p12" -passout "pass:$motdepasse"
    rm -f "$essai/cle.pem"
    export CALORVUE_SIGN_PKCS12="$essai/certificat.p12" CALORVUE_SIGN_PASSWORD="$motdepasse"
    export CALORVUE_SIGN_CA="$essai/certificat.pem"
    unset CALORVUE_SIGN_TIMESTAMP

    "$root/scripts/installeur-windows.sh" --tests

    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    mapfile -t signes < <(find "$build/Calorvue" -type f \( -iname '*.exe' -o -iname '*.dll' \))
    signes+=("$build/Calorvue-$version-setup.exe")
    for f in "${signes[@]}"; do
        osslsigncode verify -CAfile "$CALORVUE_SIGN_CA" -in "$f" >/dev/null ||
            { echo "ÉCHEC : signature de $f" >&2; exit 1; }
    done
    echo "Signatures vérifiées : ${#signes[@]} fichiers"
    exec "$root/tests/support/with-xvfb.sh" --wm "$0" --on-display
fi

export WINEPREFIX="$build/wineprefix"
# The prefix is made once; one Wine server serves every test of the run and
# ends with it, before its X server does. Wine's own services are started
# before the tests, which then do not race to start them.
"$build/wine-run.sh" cmd /c exit 0
wineserver -w
wineserver -p
"$build/wine-run.sh" cmd /c exit 0
statut=0
# One test at a time: Wine programs started together at the beginning of a run
# were seen to stall.
(cd "$build" && ctest --output-on-failure -j1 --timeout 300) || statut=1
"$root/tests/installeur/verifier-windows.sh" "$build" || statut=1
wineserver -k || true
exit "$statut"
