# The folder to copy to a Windows computer, <build>/Calorvue: calorvue.exe,
# the station simulator that "calorvue --demo" sets up, every DLL they need
# that Windows does not ship, Qt's platform and style plugins and the help
# pages. Laid out again at every build.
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
    DEPENDS calorvue station-simulator ${CMAKE_CURRENT_LIST_DIR}/windows-dossier.cmake
        ${CMAKE_CURRENT_LIST_DIR}/windows-system-dlls.txt
    COMMENT "Dossier Windows : ${CALORVUE_DOSSIER_WINDOWS}"
    VERBATIM)
