#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Signs Windows programs and DLLs in place (Authenticode, osslsigncode) when the
# build is given a code-signing certificate; does nothing otherwise:
#   CALORVUE_SIGN_PKCS12     the certificate and its key, a PKCS#12 file
#   CALORVUE_SIGN_PASSWORD   its password
#   CALORVUE_SIGN_TIMESTAMP  a timestamp server (RFC 3161), optional; when it
#                            cannot be reached the file is signed without one
# scripts/signer-windows.sh FILE...     the files given
# scripts/signer-windows.sh --dossier DIR   every .exe and .dll under DIR
# The setup calls it for itself and its uninstaller (packaging/windows/calorvue.nsi.in).
set -euo pipefail

if [ -z "${CALORVUE_SIGN_PKCS12:-}" ]; then
    exit 0
fi
if [ ! -r "$CALORVUE_SIGN_PKCS12" ]; then
    echo "ÉCHEC : certificat illisible : $CALORVUE_SIGN_PKCS12 (CALORVUE_SIGN_PKCS12)" >&2
    exit 1
fi

fichiers=()
if [ "${1:-}" = "--dossier" ]; then
    mapfile -t fichiers < <(find "$2" -type f \( -iname '*.exe' -o -iname '*.dll' \) | LC_ALL=C sort)
else
    fichiers=("$@")
fi

signer() { # signer IN OUT [timestamp options]
    local entree=$1 sortie=$2
    shift 2
    rm -f "$sortie"
    osslsigncode sign -pkcs12 "$CALORVUE_SIGN_PKCS12" \
        -readpass <(printf '%s' "${CALORVUE_SIGN_PASSWORD:-}") \
        -n Calorvue -h sha256 "$@" -in "$entree" -out "$sortie" >/dev/null
}

for fichier in "${fichiers[@]}"; do
    signe="$fichier.signe"
    if [ -n "${CALORVUE_SIGN_TIMESTAMP:-}" ]; then
        if ! signer "$fichier" "$signe" -ts "$CALORVUE_SIGN_TIMESTAMP" 2>/dev/null; then
            echo "Horodatage impossible ($CALORVUE_SIGN_TIMESTAMP) : $fichier signé sans horodatage" >&2
            signer "$fichier" "$signe"
        fi
    else
        signer "$fichier" "$signe"
    fi
    mv -f "$signe" "$fichier"
done
echo "Signés : ${#fichiers[@]} fichiers" >&2
