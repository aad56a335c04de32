# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# The folder to copy to a Windows computer, <build>/Calorvue: calorvue.exe,
# the station simulator that "calorvue --demo" sets up, every DLL they need
# that Windows does not ship, Qt's platform and style plugins, the help
# pages and the licences/ folder (cmake/windows-licences.cmake). Laid out
# again at every build; its programs and DLLs are then signed when the build
# is given a certificate (scripts/signer-windows.sh).
set(CALORVUE_DOSSIER_WINDOWS ${CMAKE_BINARY_DIR}/Calorvue)
if(NOT CMAKE_OBJDUMP)
    find_program(CMAKE_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
endif()
if(NOT DEFINED CALORVUE_QT_BIN_DIR)
    set(CALORVUE_QT_BIN_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
    set(CALORVUE_QT_PLUGINS_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
endif()

# Lists travel to the script with "|" between their items.
set(calorvue_recherche ${CALORVUE_QT_BIN_DIR} ${CALORVUE_MINGW_RUNTIME_DIRS})
string(REPLACE ";" "|" calorvue_recherche "${calorvue_recherche}")
set(calorvue_plugins)
foreach(plugin platforms/qwindows.dll styles/qwindowsvistastyle.dll)
    if(EXISTS "${CALORVUE_QT_PLUGINS_DIR}/${plugin}")
        list(APPEND calorvue_plugins "${plugin}")
    elseif(plugin STREQUAL "platforms/qwindows.dll")
        message(FATAL_ERROR "Qt for Windows has no ${plugin} in ${CALORVUE_QT_PLUGINS_DIR}")
    endif()
endforeach()
string(REPLACE ";" "|" calorvue_plugins "${calorvue_plugins}")

# Qt's source and the Debian source package it comes from, as
# scripts/windows-qt.sh unpacked them beside the Qt it built: the notices of
# the licences/ folder are drawn from them.
get_filename_component(calorvue_qt_cache "${QT6_INSTALL_PREFIX}/.." ABSOLUTE)
set(CALORVUE_QT_SOURCE_DIR "${calorvue_qt_cache}/qt-${Qt6_VERSION}-source/src" CACHE PATH
    "Qt's source folder, whose qt_attribution.json files give the notices of the Windows folder")
file(GLOB calorvue_dsc "${CALORVUE_QT_SOURCE_DIR}/../dl/qt6-base_*.dsc")
set(calorvue_qt_paquet "")
if(calorvue_dsc)
    list(GET calorvue_dsc 0 calorvue_dsc)
    get_filename_component(calorvue_qt_paquet "${calorvue_dsc}" NAME_WLE)
    string(REGEX REPLACE "^qt6-base_" "" calorvue_qt_paquet "${calorvue_qt_paquet}")
endif()
set(CALORVUE_QT_SOURCE_PAQUET "${calorvue_qt_paquet}" CACHE STRING
    "Version of Debian's qt6-base source package Qt for Windows is built from")
if(NOT CALORVUE_QT_SOURCE_PAQUET)
    message(FATAL_ERROR "No qt6-base_*.dsc beside ${CALORVUE_QT_SOURCE_DIR}: give "
                        "CALORVUE_QT_SOURCE_DIR and CALORVUE_QT_SOURCE_PAQUET")
endif()
set(calorvue_licences_args
    -DMODE=ecrire -DDOSSIER=${CALORVUE_DOSSIER_WINDOWS}
    -DCORRESPONDANCE=${PROJECT_SOURCE_DIR}/packaging/windows/licences.txt
    -DTEXTES_DIR=/usr/share/common-licenses
    -DGCC_COPYRIGHT=/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
    -DMINGW_COPYRIGHT=/usr/share/doc/mingw-w64-x86-64-dev/copyright
    -DQT_VERSION=${Qt6_VERSION} -DQT_SOURCE=${CALORVUE_QT_SOURCE_DIR}
    -DQT_SOURCE_PAQUET=${CALORVUE_QT_SOURCE_PAQUET}
    -DQT_CONFIG=${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}
    -DQT_TIERS=${PROJECT_SOURCE_DIR}/packaging/windows/qt-tiers.txt
    -DQT_SCRIPT=${PROJECT_SOURCE_DIR}/scripts/windows-qt.sh
    -DNOTICES=${PROJECT_SOURCE_DIR}/packaging/windows/notices
    -DTITULAIRE=${calorvue_titulaire} -DEDITEUR=${calorvue_editeur}
    -DANNEE=${CALORVUE_ANNEE} -DVERSION=${PROJECT_VERSION} -DURL_PROJET=${CALORVUE_URL_PROJET})

set(calorvue_dossier_args
    -DDOSSIER=${CALORVUE_DOSSIER_WINDOWS}
    -DOBJDUMP=${CMAKE_OBJDUMP}
    -DSYSTEME=${CMAKE_CURRENT_LIST_DIR}/windows-system-dlls.txt)
add_custom_target(dossier-windows ALL
    COMMAND ${CMAKE_COMMAND} -DMODE=layout ${calorvue_dossier_args}
        -DPROGRAMMES=$<TARGET_FILE:calorvue>|$<TARGET_FILE:station-simulator>
        -DAIDE=${CMAKE_CURRENT_SOURCE_DIR}/resources/FichierAide
        -DPLUGINS_DIR=${CALORVUE_QT_PLUGINS_DIR}
        -DPLUGINS=${calorvue_plugins}
        -DRECHERCHE=${calorvue_recherche}
        -DSTRIP=${CMAKE_STRIP}
        -P ${CMAKE_CURRENT_LIST_DIR}/windows-dossier.cmake
    COMMAND ${CMAKE_COMMAND} ${calorvue_licences_args}
        -P ${CMAKE_CURRENT_LIST_DIR}/windows-licences.cmake
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/signer-windows.sh --dossier ${CALORVUE_DOSSIER_WINDOWS}
    DEPENDS calorvue station-simulator ${CMAKE_CURRENT_LIST_DIR}/windows-dossier.cmake
        ${CMAKE_CURRENT_LIST_DIR}/windows-system-dlls.txt
        ${CMAKE_CURRENT_LIST_DIR}/windows-licences.cmake
        ${PROJECT_SOURCE_DIR}/packaging/windows/licences.txt
        ${PROJECT_SOURCE_DIR}/packaging/windows/qt-tiers.txt
    COMMENT "Dossier Windows : ${CALORVUE_DOSSIER_WINDOWS}"
    VERBATIM)
