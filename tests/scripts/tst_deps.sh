#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# scripts/deps.sh on a Debian without sudo, with sudo, as root, and with
# nothing missing. apt-get, dpkg-query and sudo are fakes that record their
# calls; the PATH holds nothing else but the few tools the script uses. The
# user without sudo is a real unprivileged one (nobody) when the test runs as
# root.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
chmod 755 "$travail"
# A copy that nobody can read wherever the clone lies (a home folder closed to others).
cp "$root/scripts/deps.sh" "$travail/deps.sh"
chmod 755 "$travail/deps.sh"
echecs=0

echec() {
    echo "ÉCHEC ($cas) : $*" >&2
    echecs=$((echecs + 1))
}

# A bin folder with the tools the script needs, and fakes. `manquants`: the
# packages dpkg-query calls missing; `avec_sudo`: 1 to add a sudo.
preparer() {
    local bin=$1 manquants=$2 avec_sudo=$3
    rm -rf "$bin"
    mkdir -p "$bin"
    for outil in bash env grep cat; do
        ln -s "$(command -v "$outil")" "$bin/$outil"
    done
    cat >"$bin/dpkg-query" <<FIN
#!/bin/sh
for p in $manquants; do
    [ "\$3" = "\$p" ] && exit 1
done
printf 'install ok installed'
FIN
    cat >"$bin/apt-get" <<FIN
#!/bin/sh
echo "apt-get \$*" >>"$bin/appels"
FIN
    if [ "$avec_sudo" = 1 ]; then
        cat >"$bin/sudo" <<FIN
#!/bin/sh
echo "sudo \$*" >>"$bin/appels"
FIN
    fi
    chmod -R a+rX "$bin"
    chmod 755 "$bin"/dpkg-query "$bin"/apt-get
    [ "$avec_sudo" = 1 ] && chmod 755 "$bin/sudo"
    touch "$bin/appels"
    chmod 666 "$bin/appels"
}

# Runs deps.sh with `bin` as its whole PATH, as an unprivileged user when
# `ordinaire` is 1 (nobody, if the test runs as root), as root otherwise.
lancer() {
    local bin=$1 ordinaire=$2
    local commande=(env -i "PATH=$bin" "$travail/deps.sh")
    if [ "$ordinaire" = 1 ] && [ "$(id -u)" -eq 0 ]; then
        commande=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${commande[@]}")
    elif [ "$ordinaire" = 0 ] && [ "$(id -u)" -ne 0 ]; then
        # The script asks `id -u` who runs it: a fake id plays root.
        printf '#!/bin/sh\necho 0\n' >"$bin/id"
        chmod 755 "$bin/id"
    fi
    [ -e "$bin/id" ] || ln -s "$(command -v id)" "$bin/id"
    statut=0
    "${commande[@]}" >"$travail/sortie" 2>"$travail/erreurs" || statut=$?
}

cas="sans sudo"
bin="$travail/bin"
preparer "$bin" "cmake qt6-base-dev" 0
lancer "$bin" 1
[ "$statut" -ne 0 ] || echec "statut 0 alors que rien n'a été installé"
attendu="  su -c 'apt-get update && apt-get install -y --no-install-recommends cmake qt6-base-dev'"
grep -qxF "$attendu" "$travail/erreurs" ||
    echec "la commande à lancer en root n'est pas donnée : $(cat "$travail/erreurs")"
grep -q "sudo n'est pas installé" "$travail/erreurs" || echec "la raison n'est pas dite"
[ ! -s "$bin/appels" ] || echec "appels inattendus : $(cat "$bin/appels")"

cas="avec sudo"
preparer "$bin" "cmake" 1
lancer "$bin" 1
[ "$statut" -eq 0 ] || echec "statut $statut : $(cat "$travail/erreurs")"
printf '%s\n' "sudo apt-get update" \
    "sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends cmake" \
    >"$travail/attendu"
diff -u "$travail/attendu" "$bin/appels" || echec "appels de sudo"

cas="en root"
preparer "$bin" "cmake" 0
lancer "$bin" 0
[ "$statut" -eq 0 ] || echec "statut $statut : $(cat "$travail/erreurs")"
printf '%s\n' "apt-get update" "apt-get install -y --no-install-recommends cmake" \
    >"$travail/attendu"
diff -u "$travail/attendu" "$bin/appels" || echec "appels d'apt-get"

cas="rien ne manque"
preparer "$bin" "" 0
lancer "$bin" 1
[ "$statut" -eq 0 ] || echec "statut $statut"
[ ! -s "$travail/sortie" ] && [ ! -s "$travail/erreurs" ] || echec "le script a parlé"
[ ! -s "$bin/appels" ] || echec "appels inattendus : $(cat "$bin/appels")"

[ "$echecs" -eq 0 ] || exit 1
echo "scripts/deps.sh : 4 cas vérifiés"
