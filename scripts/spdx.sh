#!/usr/bin/env bash
# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Gives every tracked source file that has none the licence header of the
# project: its copyright holder and its SPDX licence identifier, in the comment
# style of its type, after a "#!" line, an XML declaration or an HTML doctype.
# Files without comments (pictures, test data, corpora) are described in
# .reuse/dep5 instead. Running it again changes nothing. Ends with "reuse lint".
{
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! command -v reuse >/dev/null; then
    echo "reuse manque : installez le paquet reuse (scripts/deps.sh --tests)" >&2
    exit 1
fi

titulaire="Les auteurs de Calorvue"
# Written in two parts, so that the tools reading this file's header do not
# take these words for it.
etiquette_titulaire="SPDX-FileCopyright""Text: "
etiquette_licence="SPDX-License""-Identifier: "
inconnus=()

# The patterns of .reuse/dep5's "Files:" fields, which describe files without
# comments (a "*" there matches "/" too, as in a [[ ]] test).
motifs=()
while read -r _ reste; do
    read -ra mots <<<"$reste"
    motifs+=("${mots[@]}")
done < <(sed -n '/^Files:/{:a;p;n;/^ /{s/^ */Files: /;ba}}' .reuse/dep5)
decrit() {
    local motif
    for motif in "${motifs[@]}"; do
        # shellcheck disable=SC2053
        [[ $1 == $motif ]] && return 0
    done
    return 1
}

# entete FILE LICENCE START END [BLANK]: the two lines, each between START and
# END, followed by an empty line when BLANK is "oui" and the file goes on.
entete() {
    local fichier=$1 temp
    temp=$(mktemp)
    D=$3 F=$4 V=${5:-non} T="$etiquette_titulaire$titulaire" L="$etiquette_licence$2" awk '
        function ecrire() {
            print ENVIRON["D"] ENVIRON["T"] ENVIRON["F"]
            print ENVIRON["D"] ENVIRON["L"] ENVIRON["F"]
            fait = 1
        }
        NR == 1 && (/^#!/ || /^<\?xml/ || /^<!DOCTYPE/) { print; next }
        !fait { ecrire(); if ($0 != "" && ENVIRON["V"] == "oui") print "" }
        { print }
        END { if (!fait) ecrire() }
    ' "$fichier" >"$temp"
    cat "$temp" >"$fichier"
    rm -f "$temp"
    echo "en-tête ajouté : $fichier"
}

while IFS= read -r fichier; do
    [ -f "$fichier" ] || continue
    [ -e "$fichier.license" ] && continue
    case "$fichier" in
    LICENSES/* | .reuse/* | *.license) continue ;;
    esac
    decrit "$fichier" && continue
    if head -n 12 "$fichier" | grep -q "$etiquette_licence"; then
        continue
    fi
    licence=GPL-3.0-or-later
    case "$fichier" in
    *.metainfo.xml.in) licence=CC0-1.0 ;;
    esac
    case "$fichier" in
    *.cpp | *.h | *.rc.in) entete "$fichier" "$licence" "// " "" oui ;;
    *.nsi.in | *.nsh) entete "$fichier" "$licence" "; " "" oui ;;
    *.sh | *.sh.in | *.py | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.txt | *.supp | *.desktop | \
        .gitignore | .gitattributes | */.gitattributes | .clang-format | .ci/*)
        entete "$fichier" "$licence" "# " "" oui ;;
    *.md) entete "$fichier" "$licence" "<!-- " " -->" oui ;;
    *.htm | *.html | *.xml.in | *.manifest.in) entete "$fichier" "$licence" "<!-- " " -->" ;;
    *.[1-9].in) entete "$fichier" "$licence" '.\" ' "" ;;
    *) inconnus+=("$fichier") ;;
    esac
done < <(git ls-files)

if [ ${#inconnus[@]} -gt 0 ]; then
    echo "Type de fichier inconnu : ajoutez l'en-tête à la main ou décrivez le fichier dans .reuse/dep5 :" >&2
    printf '  %s\n' "${inconnus[@]}" >&2
fi
reuse lint
[ ${#inconnus[@]} -eq 0 ]
exit
}
