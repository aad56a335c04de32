# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Script mode (cmake -P): writes, from the Windows folder DOSSIER, the lists of
# files the setup installs and its uninstaller removes, into SORTIE (a folder):
#   installer.nsh    SetOutPath and File for every file of DOSSIER,
#   desinstaller.nsh Delete for each of them, then RMDir for each subfolder,
#                    the deepest first (a folder goes only when empty),
#   taille.nsh       TAILLE_KO, the folder's size in KiB, for the uninstall entry.
cmake_minimum_required(VERSION 3.22)

foreach(variable DOSSIER SORTIE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} missing")
    endif()
endforeach()
if(NOT IS_DIRECTORY "${DOSSIER}")
    message(FATAL_ERROR "${DOSSIER}: no Windows folder, build it first")
endif()

file(GLOB_RECURSE fichiers RELATIVE "${DOSSIER}" LIST_DIRECTORIES false "${DOSSIER}/*")
list(SORT fichiers)
foreach(interdit Calorvue.cfg Calorvue.installe Desinstaller.exe)
    if(interdit IN_LIST fichiers)
        message(FATAL_ERROR "${DOSSIER} holds ${interdit}: the setup does not ship it")
    endif()
endforeach()

set(installer "")
set(desinstaller "")
set(dossiers)
set(dossier_courant "-")
set(octets 0)
foreach(fichier IN LISTS fichiers)
    if(fichier MATCHES "[\"$`]")
        message(FATAL_ERROR "${fichier}: a name the setup cannot quote")
    endif()
    get_filename_component(dossier "${fichier}" DIRECTORY)
    string(REPLACE "/" "\\" dossier_windows "${dossier}")
    string(REPLACE "/" "\\" fichier_windows "${fichier}")
    if(NOT dossier STREQUAL dossier_courant)
        if(dossier STREQUAL "")
            string(APPEND installer "SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND installer "SetOutPath \"$INSTDIR\\${dossier_windows}\"\n")
        endif()
        set(dossier_courant "${dossier}")
    endif()
    string(APPEND installer "File \"${DOSSIER}/${fichier}\"\n")
    string(APPEND desinstaller "Delete \"$INSTDIR\\${fichier_windows}\"\n")
    while(NOT dossier STREQUAL "")
        list(APPEND dossiers "${dossier}")
        get_filename_component(dossier "${dossier}" DIRECTORY)
    endwhile()
    file(SIZE "${DOSSIER}/${fichier}" taille)
    math(EXPR octets "${octets} + ${taille}")
endforeach()

# The deepest folders first: a longer path never comes after its parent.
list(REMOVE_DUPLICATES dossiers)
list(SORT dossiers ORDER DESCENDING)
foreach(dossier IN LISTS dossiers)
    string(REPLACE "/" "\\" dossier_windows "${dossier}")
    string(APPEND desinstaller "RMDir \"$INSTDIR\\${dossier_windows}\"\n")
endforeach()
math(EXPR ko "(${octets} + 1023) / 1024")

file(MAKE_DIRECTORY "${SORTIE}")
file(WRITE "${SORTIE}/installer.nsh" "${installer}")
file(WRITE "${SORTIE}/desinstaller.nsh" "${desinstaller}")
file(WRITE "${SORTIE}/taille.nsh" "!define TAILLE_KO ${ko}\n")
