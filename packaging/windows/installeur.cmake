# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# The Windows setup and the portable archive, made from the Windows folder by
# the target installeur-windows (not part of ALL):
#   <build>/Calorvue-VERSION-setup.exe     NSIS setup (packaging/windows/calorvue.nsi.in),
#   <build>/Calorvue-VERSION-portable.zip  the folder as it is, without the setup's mark.
find_program(CALORVUE_MAKENSIS makensis)

set(calorvue_listes_nsis ${CMAKE_BINARY_DIR}/installeur)
set(CALORVUE_SETUP_WINDOWS ${CMAKE_BINARY_DIR}/Calorvue-${PROJECT_VERSION}-setup.exe)
set(CALORVUE_ZIP_WINDOWS ${CMAKE_BINARY_DIR}/Calorvue-${PROJECT_VERSION}-portable.zip)
set(calorvue_setup ${CALORVUE_SETUP_WINDOWS})
configure_file(${CMAKE_CURRENT_LIST_DIR}/calorvue.nsi.in ${calorvue_listes_nsis}/calorvue.nsi
    @ONLY)

if(CALORVUE_MAKENSIS)
    set(calorvue_makensis ${CALORVUE_MAKENSIS} -V2 -INPUTCHARSET UTF8
        ${calorvue_listes_nsis}/calorvue.nsi)
else()
    set(calorvue_makensis ${CMAKE_COMMAND} -E echo
        "makensis introuvable : installez le paquet nsis (scripts/deps.sh --windows)")
    list(APPEND calorvue_makensis COMMAND ${CMAKE_COMMAND} -E false)
endif()

get_filename_component(calorvue_nom_dossier ${CALORVUE_DOSSIER_WINDOWS} NAME)
add_custom_target(installeur-windows
    COMMAND ${CMAKE_COMMAND} -DDOSSIER=${CALORVUE_DOSSIER_WINDOWS} -DSORTIE=${calorvue_listes_nsis}
        -P ${CMAKE_CURRENT_LIST_DIR}/fichiers.cmake
    COMMAND ${calorvue_makensis}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${CALORVUE_ZIP_WINDOWS}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${CALORVUE_ZIP_WINDOWS} --format=zip ${calorvue_nom_dossier}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    BYPRODUCTS ${CALORVUE_SETUP_WINDOWS} ${CALORVUE_ZIP_WINDOWS}
    COMMENT "Installation Windows : ${CALORVUE_SETUP_WINDOWS}, ${CALORVUE_ZIP_WINDOWS}"
    VERBATIM)
add_dependencies(installeur-windows dossier-windows)
