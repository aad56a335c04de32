#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the Windows setup and portable archive of a Windows build folder
# (target installeur-windows) under Wine, in a Wine prefix of their own made
# afresh: tests/installeur/verifier-windows.sh BUILD-WINDOWS
#  - the archive holds the Windows folder exactly, without the setup's mark;
#  - a silent setup (/S) of an older version, then of this one over it: the
#    files of the folder, the mark, the uninstaller, the Start-menu shortcut
#    and the uninstall entry are there, with this version; the user's
#    configuration in %APPDATA%\Calorvue is kept; calorvue.exe --version,
#    typed in cmd.exe, prints this version from the installed folder;
#  - the silent uninstall removes every installed file, the shortcut and the
#    entry, and keeps the user's configuration and a file of the user's in the
#    folder; without such a file, the folder goes too;
#  - the same per user (/CurrentUser), in the user's own folders and keys;
#  - the uninstall entry names the build's publisher, and the uninstaller is
#    signed when CALORVUE_SIGN_CA names the certificate the build signed with.
set -euo pipefail
build=$(cd "${1:?usage : verifier-windows.sh DOSSIER-DE-CONSTRUCTION-WINDOWS}" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
setup="$build/Calorvue-$version-setup.exe"
archive="$build/Calorvue-$version-portable.zip"
dossier="$build/Calorvue"
for f in "$setup" "$archive" "$dossier/calorvue.exe" "$build/installeur/calorvue.nsi"; do
    [ -e "$f" ] || { echo "absent : $f (cmake --build $build --target installeur-windows)" >&2; exit 1; }
done

# The publisher's name, one build setting (CALORVUE_EDITEUR) given to the setup.
editeur=$(sed -n 's/^!define EDITEUR "\(.*\)"$/\1/p' "$build/installeur/calorvue.nsi")

export CALORVUE_WINEPREFIX="$build/wineprefix-installeur"
travail=$(mktemp -d)
fin() {
    WINEPREFIX="$CALORVUE_WINEPREFIX" wineserver -k 2>/dev/null || true
    rm -rf "$travail"
}
trap fin EXIT
WINEPREFIX="$CALORVUE_WINEPREFIX" wineserver -k 2>/dev/null || true
rm -rf "$CALORVUE_WINEPREFIX"

echecs=0
ok() { echo "ok   : $*"; }
echec() { echo "ÉCHEC : $*" >&2; echecs=$((echecs + 1)); }
verifier() { # verifier DESCRIPTION COMMAND...
    local description=$1
    shift
    if "$@"; then ok "$description"; else echec "$description"; fi
}
wine() { "$build/wine-run.sh" "$@"; }
# Windows text of a command's output, without carriage returns.
sortie() { wine "$@" | tr -d '\r'; }
# The Unix path of a Windows path, environment variables expanded by cmd.exe.
chemin_unix() { sortie winepath -u "$(sortie cmd /c echo "$1")"; }
# The value of NAME under the uninstall key of ROOT (HKLM or HKCU); empty when absent.
entree() {
    sortie reg query "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Calorvue" /v "$2" \
        2>/dev/null | sed -n "s/^ *$2 *REG_[A-Z_]* *//p" || true
}
# Every file under a folder, relative, sorted.
fichiers() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# The portable archive: the folder as it is, no mark, no configuration.
mkdir "$travail/zip"
(cd "$travail/zip" && cmake -E tar xf "$archive")
verifier "l'archive contient le dossier Windows, fichier pour fichier" \
    diff -r "$dossier" "$travail/zip/Calorvue"
verifier "l'archive ne contient ni Calorvue.installe ni Calorvue.cfg" \
    test -z "$(fichiers "$travail/zip" | grep -E '(^|/)Calorvue\.(installe|cfg)$' || true)"

# An older version's setup, from the same script.
ancienne="$travail/Calorvue-0.9.0-setup.exe"
makensis -V1 -INPUTCHARSET UTF8 -DVERSION=0.9.0 "-DSORTIE=$ancienne" "$build/installeur/calorvue.nsi"

wine cmd /c exit 0
programmes=$(chemin_unix '%ProgramFiles%')/Calorvue
menu_commun=$(chemin_unix '%ProgramData%')/Microsoft/Windows/Start\ Menu/Programs
appdata=$(chemin_unix '%APPDATA%')
config="$appdata/Calorvue/Calorvue.cfg"
attendus="$travail/attendus"
{ fichiers "$dossier"; printf '%s\n' Calorvue.installe Desinstaller.exe; } | LC_ALL=C sort >"$attendus"

# verifier_installation ROOT FOLDER MENU VERSION MODE
verifier_installation() {
    local racine=$1 dest=$2 menu=$3 v=$4 mode=$5
    verifier "$mode : les fichiers installés sont ceux du dossier, la marque et le désinstalleur" \
        diff "$attendus" <(fichiers "$dest")
    verifier "$mode : chaque fichier installé est celui du dossier" \
        diff -r -x Calorvue.installe -x Desinstaller.exe "$dossier" "$dest"
    verifier "$mode : raccourci du menu Démarrer" test -f "$menu/Calorvue.lnk"
    local windows
    windows=$(entree "$racine" InstallLocation)
    verifier "$mode : entrée de désinstallation dans $racine, dossier $windows" \
        test "$(sortie winepath -u "$windows")" -ef "$dest"
    verifier "$mode : DisplayName Calorvue" test "$(entree "$racine" DisplayName)" = Calorvue
    verifier "$mode : DisplayVersion $v" test "$(entree "$racine" DisplayVersion)" = "$v"
    verifier "$mode : Publisher, l'éditeur de la construction ($editeur)" \
        test "$(entree "$racine" Publisher)" = "$editeur"
    if [ -n "${CALORVUE_SIGN_CA:-}" ]; then
        verifier "$mode : désinstalleur signé" \
            osslsigncode verify -CAfile "$CALORVUE_SIGN_CA" -in "$dest/Desinstaller.exe"
    fi
    verifier "$mode : DisplayIcon" test "$(entree "$racine" DisplayIcon)" = "$windows\\calorvue.exe,0"
    verifier "$mode : UninstallString" \
        test "$(entree "$racine" UninstallString)" = "\"$windows\\Desinstaller.exe\" /$mode"
    verifier "$mode : QuietUninstallString" \
        test "$(entree "$racine" QuietUninstallString)" = "\"$windows\\Desinstaller.exe\" /$mode /S"
    local ko
    ko=$(($(entree "$racine" EstimatedSize)))
    verifier "$mode : EstimatedSize ($ko Kio), la taille du dossier" \
        test "$ko" -eq "$(find "$dossier" -type f -printf '%s\n' | awk '{ s += $1 } END { print int((s + 1023) / 1024) }')"
    verifier "$mode : NoModify et NoRepair" \
        test "$(entree "$racine" NoModify)$(entree "$racine" NoRepair)" = 0x10x1
}

# Runs the uninstall entry's silent command line of ROOT and waits for the
# uninstaller, which goes on from a copy of itself once the first one ends.
desinstaller() {
    local commande programme
    commande=$(entree "$1" QuietUninstallString)
    programme=${commande#\"}
    programme=${programme%%\"*}
    read -r -a options <<<"${commande#\"$programme\"}"
    wine "$programme" "${options[@]}"
    WINEPREFIX="$CALORVUE_WINEPREFIX" wineserver -w
}

# verifier_desinstallation ROOT FOLDER MENU MODE: a file of the user's kept in
# the folder keeps it; without one, the folder goes.
verifier_desinstallation() {
    local racine=$1 dest=$2 menu=$3 mode=$4 commande
    echo "mes notes" >"$dest/notes.txt"
    desinstaller "$racine"
    verifier "$mode : la désinstallation retire chaque fichier installé et garde celui de l'utilisateur" \
        test "$(fichiers "$dest")" = notes.txt
    verifier "$mode : raccourci retiré" test ! -e "$menu/Calorvue.lnk"
    verifier "$mode : entrée de désinstallation retirée" test -z "$(entree "$racine" DisplayName)"
    verifier "$mode : la configuration de l'utilisateur reste" cmp -s "$travail/config" "$config"
    rm "$dest/notes.txt"
    wine "$setup" /S "/$mode"
    desinstaller "$racine"
    verifier "$mode : sans fichier de l'utilisateur, le dossier part aussi" test ! -e "$dest"
}

# Per machine: an older version, a configuration, then this version over it.
verifier "installation silencieuse de la version 0.9.0" wine "$ancienne" /S
verifier_installation HKLM "$programmes" "$menu_commun" 0.9.0 AllUsers >/dev/null
mkdir -p "$appdata/Calorvue"
printf '"NE PAS MODIFIER CE FICHIER","C:\\Station, la mienne"\r\n"Calorvue Vell"\r\n"outdoor_temperature"\r\n' \
    | tee "$travail/config" >"$config"
verifier "installation silencieuse de la version $version par-dessus" wine "$setup" /S
verifier_installation HKLM "$programmes" "$menu_commun" "$version" AllUsers
verifier "la configuration de l'utilisateur reste après la mise à jour" cmp -s "$travail/config" "$config"
affiche=$(sortie cmd /c "$(entree HKLM InstallLocation)\\calorvue.exe" --version || true)
verifier "calorvue.exe --version dans cmd.exe affiche « calorvue $version » (lu : « $affiche »)" \
    test "$affiche" = "calorvue $version"
verifier_desinstallation HKLM "$programmes" "$menu_commun" AllUsers

# Per user.
verifier "installation silencieuse pour l'utilisateur seul" wine "$setup" /S /CurrentUser
perso=$(sortie winepath -u "$(entree HKCU InstallLocation)")
verifier "pour l'utilisateur seul : aucune entrée par machine" test -z "$(entree HKLM DisplayName)"
verifier "pour l'utilisateur seul : hors de Program Files" test ! -e "$programmes"
menu_perso=$(chemin_unix '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
verifier_installation HKCU "$perso" "$menu_perso" "$version" CurrentUser
verifier_desinstallation HKCU "$perso" "$menu_perso" CurrentUser

if [ "$echecs" -ne 0 ]; then
    echo "$echecs vérification(s) en échec" >&2
    exit 1
fi
echo "Installation Windows vérifiée : $(basename "$setup") ($(du -h "$setup" | cut -f1)), $(basename "$archive") ($(du -h "$archive" | cut -f1))"
