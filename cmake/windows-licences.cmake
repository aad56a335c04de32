# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Script mode (cmake -P): the licences/ folder of the Windows folder DOSSIER.
#   MODE=ecrire    writes it: the licence texts (GPL-3.0, LGPL-3.0, GPL-2.0, from
#                  TEXTES_DIR), the GCC runtime's and MinGW-w64's Debian copyright
#                  files (GCC_COPYRIGHT, MINGW_COPYRIGHT), Calorvue's own notice,
#                  Qt's notice with the offer of its source (QT_VERSION, its
#                  Debian source package QT_SOURCE_PAQUET, the build options of
#                  QT_SCRIPT), the notices of the third-party code built into Qt
#                  (Qt-tiers.txt, from QT_TIERS and the qt_attribution.json files
#                  under QT_SOURCE, for the features on in the configuration
#                  headers under QT_CONFIG), and LISEZMOI.txt, the index, from
#                  CORRESPONDANCE (each program or DLL and its notices);
#   MODE=verifier  fails unless every program and DLL of DOSSIER is in
#                  CORRESPONDANCE, every notice it names is in licences/, and
#                  every file CORRESPONDANCE names is in DOSSIER.
# EDITEUR, TITULAIRE, ANNEE, VERSION and URL_PROJET name Calorvue's publisher,
# copyright holder, year, version and home page (may be empty).
cmake_minimum_required(VERSION 3.22)

foreach(variable DOSSIER CORRESPONDANCE MODE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} missing")
    endif()
endforeach()
set(licences "${DOSSIER}/licences")

# Sets `fichiers` to the files CORRESPONDANCE lists, `notices_<i>` to the
# notices of the i-th.
function(lire_correspondance)
    file(STRINGS "${CORRESPONDANCE}" lignes REGEX "^[^#]")
    set(fichiers)
    set(i 0)
    foreach(ligne IN LISTS lignes)
        string(REGEX REPLACE "[ \t]+" ";" mots "${ligne}")
        list(POP_FRONT mots fichier)
        list(APPEND fichiers "${fichier}")
        set(notices_${i} "${mots}" PARENT_SCOPE)
        math(EXPR i "${i} + 1")
    endforeach()
    set(fichiers "${fichiers}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "verifier")
    lire_correspondance()
    set(fautes)
    file(GLOB_RECURSE binaires RELATIVE "${DOSSIER}" "${DOSSIER}/*.exe" "${DOSSIER}/*.dll")
    foreach(binaire IN LISTS binaires)
        if(NOT binaire IN_LIST fichiers)
            list(APPEND fautes "${binaire}: no notice in ${CORRESPONDANCE}")
        endif()
    endforeach()
    set(i 0)
    foreach(fichier IN LISTS fichiers)
        if(NOT EXISTS "${DOSSIER}/${fichier}")
            list(APPEND fautes "${fichier}: listed, not in the folder")
        endif()
        foreach(notice IN LISTS notices_${i})
            if(NOT EXISTS "${licences}/${notice}")
                list(APPEND fautes "${fichier}: licences/${notice} missing")
            else()
                file(SIZE "${licences}/${notice}" taille)
                if(taille LESS 200)
                    list(APPEND fautes "${fichier}: licences/${notice} nearly empty")
                endif()
            endif()
        endforeach()
        math(EXPR i "${i} + 1")
    endforeach()
    list(LENGTH binaires n)
    if(fautes)
        list(JOIN fautes "\n  " texte)
        message(FATAL_ERROR "Notices of ${DOSSIER}:\n  ${texte}")
    endif()
    message(STATUS "Notices of ${DOSSIER}: ${n} programs and DLLs covered")
    return()
elseif(NOT MODE STREQUAL "ecrire")
    message(FATAL_ERROR "unknown MODE ${MODE}")
endif()

foreach(variable TEXTES_DIR GCC_COPYRIGHT MINGW_COPYRIGHT QT_VERSION QT_SOURCE QT_SOURCE_PAQUET
                 QT_CONFIG QT_TIERS QT_SCRIPT NOTICES TITULAIRE EDITEUR ANNEE VERSION)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} missing")
    endif()
endforeach()
foreach(chemin "${QT_SOURCE}" "${QT_CONFIG}")
    if(NOT IS_DIRECTORY "${chemin}")
        message(FATAL_ERROR "${chemin}: no such folder (Qt's source and configuration, made by "
                            "scripts/windows-qt.sh; CALORVUE_QT_SOURCE_DIR)")
    endif()
endforeach()

# The notices written here begin with a UTF-8 byte order mark: the setup's
# licence page, and older Notepads, read a text without it in the ANSI code page.
string(ASCII 239 187 191 bom)

file(REMOVE_RECURSE "${licences}")
file(MAKE_DIRECTORY "${licences}")
foreach(paire "GPL-3;GPL-3.0.txt" "LGPL-3;LGPL-3.0.txt" "GPL-2;GPL-2.0.txt")
    list(GET paire 0 source)
    list(GET paire 1 cible)
    file(COPY_FILE "${TEXTES_DIR}/${source}" "${licences}/${cible}")
endforeach()
file(COPY_FILE "${GCC_COPYRIGHT}" "${licences}/GCC.txt")
file(COPY_FILE "${MINGW_COPYRIGHT}" "${licences}/mingw-w64.txt")

# The features of the Qt build: QT_FEATURE_name 1 (on) or -1 (off).
file(GLOB_RECURSE entetes "${QT_CONFIG}/*config.h" "${QT_CONFIG}/*config_p.h")
set(actives)
foreach(entete IN LISTS entetes)
    file(STRINGS "${entete}" definitions REGEX "^#define QT_FEATURE_[A-Za-z0-9_]+ 1$")
    foreach(definition IN LISTS definitions)
        string(REGEX REPLACE "^#define QT_FEATURE_([A-Za-z0-9_]+) 1$" "\\1" nom "${definition}")
        list(APPEND actives "${nom}")
    endforeach()
endforeach()
list(REMOVE_DUPLICATES actives)
if(NOT "png" IN_LIST actives)
    message(FATAL_ERROR "${QT_CONFIG}: no Qt configuration headers found")
endif()

# Every entry of Qt's attribution files, by Id: its file and its index there.
# The only entry of a file is also found by the file's folder in Qt's source.
file(GLOB_RECURSE attributions "${QT_SOURCE}/src/*/qt_attribution.json"
     "${QT_SOURCE}/util/*/qt_attribution.json")
foreach(attribution IN LISTS attributions)
    file(READ "${attribution}" json)
    string(JSON type TYPE "${json}")
    if(type STREQUAL "ARRAY")
        string(JSON n LENGTH "${json}")
        math(EXPR dernier "${n} - 1")
        foreach(k RANGE ${dernier})
            string(JSON id GET "${json}" ${k} Id)
            set(entree_${id} "${attribution};${k}")
        endforeach()
    else()
        set(n 1)
        string(JSON id GET "${json}" Id)
        set(entree_${id} "${attribution};")
    endif()
    if(n EQUAL 1)
        get_filename_component(dossier_entree "${attribution}" DIRECTORY)
        file(RELATIVE_PATH dossier_entree "${QT_SOURCE}" "${dossier_entree}")
        set(entree_${dossier_entree} "${entree_${id}}")
    endif()
endforeach()

# champ(VAR JSON INDEX KEY): the entry's field, empty when absent.
function(champ variable json index cle)
    if(index STREQUAL "")
        string(JSON valeur ERROR_VARIABLE erreur GET "${json}" ${cle})
    else()
        string(JSON valeur ERROR_VARIABLE erreur GET "${json}" ${index} ${cle})
    endif()
    if(erreur)
        set(valeur "")
    endif()
    set(${variable} "${valeur}" PARENT_SCOPE)
endfunction()

set(tiers "Code d'autres projets compris dans les fichiers de Qt livrés avec Calorvue\n")
string(APPEND tiers "Third-party code built into the Qt files shipped with Calorvue\n\n")
string(APPEND tiers "Relevé à partir des fichiers qt_attribution.json des sources de Qt "
                    "${QT_VERSION}, pour les fonctions activées par les options de construction.\n")
file(STRINGS "${QT_TIERS}" lignes REGEX "^[^#]")
set(repris)
foreach(ligne IN LISTS lignes)
    string(REGEX REPLACE "[ \t]+" ";" mots "${ligne}")
    list(POP_FRONT mots id dll)
    set(present TRUE)
    set(supplements)
    foreach(mot IN LISTS mots)
        if(mot MATCHES "^\\+(.*)")
            list(APPEND supplements "${CMAKE_MATCH_1}")
        elseif(mot MATCHES "^!(.*)")
            if(CMAKE_MATCH_1 IN_LIST actives)
                set(present FALSE)
            endif()
        elseif(NOT mot IN_LIST actives)
            set(present FALSE)
        endif()
    endforeach()
    # Checked for the entries left out too, which a later build may turn on.
    if(NOT DEFINED entree_${id} AND NOT EXISTS "${NOTICES}/${id}.txt")
        message(FATAL_ERROR "${id}: neither in Qt's attribution files nor in ${NOTICES}")
    endif()
    if(NOT present)
        continue()
    endif()
    list(APPEND repris "${id}")
    string(APPEND tiers "\n\n==============================================================================\n")
    if(NOT DEFINED entree_${id})
        file(READ "${NOTICES}/${id}.txt" texte)
        string(APPEND tiers "Dans ${dll}\n\n${texte}")
        continue()
    endif()
    list(GET entree_${id} 0 attribution)
    list(GET entree_${id} 1 index)
    get_filename_component(dossier_entree "${attribution}" DIRECTORY)
    file(READ "${attribution}" json)
    foreach(cle Name Description Version Homepage License LicenseId LicenseFile Copyright)
        champ(${cle} "${json}" "${index}" ${cle})
    endforeach()
    string(APPEND tiers "${Name} (${id}), dans ${dll}\n")
    if(Description)
        string(APPEND tiers "${Description}\n")
    endif()
    if(Version)
        string(APPEND tiers "Version : ${Version}\n")
    endif()
    if(Homepage)
        string(APPEND tiers "Adresse : ${Homepage}\n")
    endif()
    string(APPEND tiers "Licence : ${License}")
    if(LicenseId AND NOT LicenseId STREQUAL License)
        string(APPEND tiers " (${LicenseId})")
    endif()
    string(APPEND tiers "\n\n${Copyright}\n")
    set(textes)
    if(LicenseFile)
        list(APPEND textes "${LicenseFile}")
    endif()
    list(APPEND textes ${supplements})
    foreach(texte_licence IN LISTS textes)
        if(NOT EXISTS "${dossier_entree}/${texte_licence}")
            message(FATAL_ERROR "${id}: ${dossier_entree}/${texte_licence} missing")
        endif()
        file(READ "${dossier_entree}/${texte_licence}" texte)
        string(APPEND tiers "\n------------------------------------------------------------------------------\n"
                            "${texte}")
    endforeach()
endforeach()
file(WRITE "${licences}/Qt-tiers.txt" "${bom}${tiers}")

# The build options of Qt, as its build script gives them.
file(STRINGS "${QT_SCRIPT}" lignes_script)
set(options "")
set(dans_options FALSE)
foreach(ligne IN LISTS lignes_script)
    if(ligne MATCHES "^options=\\(")
        set(dans_options TRUE)
    elseif(dans_options AND ligne MATCHES "^\\)")
        set(dans_options FALSE)
    elseif(dans_options)
        string(STRIP "${ligne}" ligne)
        string(REPLACE " " "\n    " ligne "${ligne}")
        string(APPEND options "    ${ligne}\n")
    endif()
endforeach()
if(options STREQUAL "")
    message(FATAL_ERROR "${QT_SCRIPT}: no options=( ... ) list")
endif()

set(contact "${EDITEUR}")
if(URL_PROJET)
    string(APPEND contact " (${URL_PROJET})")
endif()
string(REGEX REPLACE "^([0-9]+\\.[0-9]+).*" "\\1" qt_mineure "${QT_VERSION}")
string(REGEX REPLACE "-[^-]*$" "" QT_SOURCE_PAQUET_AMONT "${QT_SOURCE_PAQUET}")
file(WRITE "${licences}/Qt.txt" "${bom}Qt ${QT_VERSION}

Calorvue utilise la bibliothèque Qt, version ${QT_VERSION}, de The Qt Company Ltd.
et des autres contributeurs du projet Qt, sous la licence GNU Lesser General
Public License version 3 (LGPL-3.0.txt), qui complète la GNU General Public
License version 3 (GPL-3.0.txt). Qt est aussi proposé sous GPL-2.0 ou GPL-3.0
et sous licence commerciale ; Calorvue le reçoit et le redistribue sous LGPL-3.0.

Fichiers de Qt livrés, sans modification :
    Qt6Core.dll                    module Qt Core
    Qt6Gui.dll                     module Qt GUI
    Qt6Widgets.dll                 module Qt Widgets
    platforms/qwindows.dll         greffon de plateforme Windows
    styles/qwindowsvistastyle.dll  greffon de style Windows Vista
Ces fichiers contiennent aussi du code d'autres projets : voyez Qt-tiers.txt.

Calorvue utilise ces fichiers comme bibliothèques partagées : vous pouvez les
remplacer par une autre version compatible de Qt, construite par vous, sans rien
changer à Calorvue.

Source de Qt
------------
Ces fichiers sont construits à partir du paquet source « qt6-base » de Debian,
version ${QT_SOURCE_PAQUET}, archive des sources
qt6-base_${QT_SOURCE_PAQUET_AMONT}.orig.tar.xz, qui contient le code source correspondant
complet. Il est disponible au même endroit que le paquet Debian, dans les
archives de Debian :
    https://snapshot.debian.org/package/qt6-base/${QT_SOURCE_PAQUET}/
et sur le site de Qt :
    https://download.qt.io/archive/qt/${qt_mineure}/${QT_VERSION}/submodules/
Qt a été configuré (CMake, compilateur MinGW-w64 de Debian, pour Windows 64 bits)
avec les options suivantes :
${options}
Pendant au moins trois ans après la dernière distribution de cette version de
Calorvue, et tant qu'il en fournit des pièces de rechange ou une assistance,
l'éditeur de Calorvue, ${contact}, fournit à quiconque en possède une copie, sur
simple demande et sans autre frais que le coût du support, une copie de ce code
source correspondant complet, avec les scripts de construction.

English: Calorvue uses Qt ${QT_VERSION} under the GNU LGPL version 3. The Qt files above
are built, unmodified, from Debian's qt6-base source package, version
${QT_SOURCE_PAQUET}, with the options above; its complete corresponding source is
available from Debian's archives at the address above, and from Calorvue's
publisher on request for at least three years.
")

set(source_calorvue "l'éditeur de Calorvue, ${contact}, sur demande")
if(URL_PROJET)
    set(source_calorvue "${URL_PROJET}")
endif()
file(WRITE "${licences}/Calorvue.txt" "${bom}Calorvue ${VERSION}
© ${ANNEE} ${TITULAIRE}

Calorvue est un logiciel libre : vous pouvez le redistribuer et le modifier
selon les termes de la GNU General Public License publiée par la Free Software
Foundation, version 3 ou (à votre choix) toute version ultérieure (GPL-3.0.txt).

Calorvue est distribué dans l'espoir qu'il sera utile, mais SANS AUCUNE
GARANTIE, sans même la garantie implicite de QUALITÉ MARCHANDE ou d'ADÉQUATION
À UN USAGE PARTICULIER. Voyez la GNU General Public License pour plus de détails.

Le code source de Calorvue : ${source_calorvue}.
Éditeur : ${EDITEUR}.

Calorvue is free software under the GNU General Public License, version 3 or
(at your option) any later version; it comes WITHOUT ANY WARRANTY.
")

lire_correspondance()
set(index "${bom}Licences de Calorvue et des fichiers livrés avec lui

Chaque programme et chaque bibliothèque du dossier, et les notices de ce dossier
qui le concernent :

")
set(i 0)
foreach(fichier IN LISTS fichiers)
    list(JOIN notices_${i} ", " liste)
    string(LENGTH "${fichier}" longueur)
    set(espaces "")
    if(longueur LESS 31)
        math(EXPR manque "31 - ${longueur}")
        string(REPEAT " " ${manque} espaces)
    endif()
    string(APPEND index "    ${fichier}${espaces}${liste}\n")
    math(EXPR i "${i} + 1")
endforeach()
string(APPEND index "
Calorvue.txt    Calorvue : licence GPL-3.0 ou ultérieure, titulaire, source
GPL-3.0.txt     GNU General Public License, version 3
LGPL-3.0.txt    GNU Lesser General Public License, version 3 (Qt)
GPL-2.0.txt     GNU General Public License, version 2 (code repris dans Qt)
Qt.txt          Qt : modules livrés, version, source et options de construction
Qt-tiers.txt    code d'autres projets compris dans Qt (zlib, PCRE2, FreeType...)
GCC.txt         bibliothèques d'exécution de GCC (libstdc++, libgcc) : GPL-3.0
                avec l'exception GCC Runtime Library Exception 3.1
mingw-w64.txt   MinGW-w64 (libwinpthread et code de démarrage des programmes)
")
file(WRITE "${licences}/LISEZMOI.txt" "${index}")
list(LENGTH repris n)
message(STATUS "licences/: ${n} third-party notices from Qt's attribution files")
