#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the Debian package given: its menu entry and AppStream file validate,
# the AppStream file gives both licences, the copyright file parses as DEP-5
# and covers every file of the package, lintian finds no error, it installs with apt-get, "calorvue --version" runs
# from PATH, the help page and the station simulator are where the program
# looks, and removing it leaves none of its files behind. Needs root (sudo
# otherwise); the package is removed again even when a check fails. A calorvue
# package already installed (a developer's, to try it) is removed first, and
# the script says so and how to install it again.
set -euo pipefail
deb=$(realpath "$1")
version=$(dpkg-deb -f "$deb" Version)

echec() {
    echo "ÉCHEC : $*" >&2
    exit 1
}

# The program uses Qt's private interface: it must not install beside another
# Qt release than the one it was built with.
dependances=$(dpkg-deb -f "$deb" Depends)
grep -q '\(^\|, *\)qt6-base-abi (= ' <<<"$dependances" ||
    echec "le paquet ne dépend pas de qt6-base-abi (= version de Qt)"

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
        echec "installer le paquet demande les droits de root, et sudo n'est pas installé :" \
            "lancez la vérification en tant que root (su -c '$0 $deb')"
    sudo=(sudo)
fi

travail=$(mktemp -d)
installe=0
retire=""
nettoyer() {
    if [ "$installe" -eq 1 ]; then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y calorvue \
            >/dev/null 2>&1 || true
    fi
    rm -rf "$travail"
    if [ -n "$retire" ]; then
        echo "calorvue $retire, installé avant la vérification, a été retiré ;" \
            "réinstallez-le par apt-get install avec son paquet, en root" \
            "(celui qui vient d'être vérifié : $deb)." >&2
    fi
}
trap nettoyer EXIT

if dpkg-query -W -f='${Status}' calorvue 2>/dev/null | grep -q "install ok installed"; then
    retire=$(dpkg-query -W -f='${Version}' calorvue)
    echo "== calorvue $retire est déjà installé : retiré avant la vérification" \
        "(la configuration des utilisateurs, dans leurs dossiers, reste)"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y calorvue >/dev/null
fi

echo "== Contenu"
dpkg-deb -c "$deb"
dpkg-deb -x "$deb" "$travail/arbre"

echo "== desktop-file-validate"
desktop-file-validate "$travail/arbre/usr/share/applications/calorvue.desktop"
echo "== appstreamcli validate"
metainfo=$(echo "$travail"/arbre/usr/share/metainfo/*.metainfo.xml)
# Without the publisher's domain the id is the plain program name, true but
# not reverse-DNS (CALORVUE_APPSTREAM_ID, required by a release build).
nonrdns=()
if ! grep -q '<id>[^<]*\.[^<]*</id>' "$metainfo"; then
    nonrdns=(--override=cid-desktopapp-is-not-rdns=info)
fi
appstreamcli validate --no-net "${nonrdns[@]}" "$metainfo"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    echec "AppStream : project_license n'est pas GPL-3.0-or-later"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" ||
    echec "AppStream : metadata_license n'est pas CC0-1.0"
if grep -q 'example\.\(org\|com\)' "$metainfo"; then
    echec "AppStream : adresse d'exemple"
fi

echo "== copyright (DEP-5)"
mapfile -t contenu < <(cd "$travail/arbre" && find . -type f -o -type l)
/usr/bin/python3 "$(dirname "$0")/copyright.py" "$travail/arbre/usr/share/doc/calorvue/copyright" \
    "${contenu[@]}" --licence usr/bin/calorvue=GPL-3+ \
    --licence "${metainfo#"$travail/arbre/"}=CC0-1.0"

echo "== lintian"
lintian --tag-display-limit 0 "$deb" | tee "$travail/lintian" || true
if grep -q '^E:' "$travail/lintian"; then
    echec "lintian signale des erreurs"
fi

echo "== Installation"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >/dev/null
installe=1
dpkg-query -L calorvue | sort >"$travail/fichiers"

[ "$(command -v calorvue)" = /usr/bin/calorvue ] || echec "calorvue n'est pas dans le PATH"
sortie=$(calorvue --version)
[ "$sortie" = "calorvue $version" ] || echec "calorvue --version répond « $sortie »"
[ -f /usr/share/calorvue/FichierAide/AideWS2300_01.htm ] || echec "page d'aide absente"
[ -x /usr/libexec/calorvue/station-simulator ] || echec "simulateur de station absent"
if command -v station-simulator >/dev/null || command -v "heavy weather.exe" >/dev/null; then
    echec "le simulateur de station est dans le PATH"
fi
for taille in 16 32 48 256; do
    [ -f "/usr/share/icons/hicolor/${taille}x${taille}/apps/calorvue.png" ] ||
        echec "icône ${taille}x${taille} absente"
done
[ -f /usr/share/man/man1/calorvue.1.gz ] || echec "page de manuel absente"

echo "== Retrait"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y calorvue >/dev/null
installe=0
restes=()
while IFS= read -r chemin; do
    if [ -e "$chemin" ] && [ ! -d "$chemin" ]; then restes+=("$chemin"); fi
done <"$travail/fichiers"
for dossier in /usr/share/calorvue /usr/libexec/calorvue /usr/share/doc/calorvue; do
    if [ -e "$dossier" ]; then restes+=("$dossier"); fi
done
[ ${#restes[@]} -eq 0 ] || echec "fichiers restés après le retrait : ${restes[*]}"
echo "Paquet $deb vérifié."
