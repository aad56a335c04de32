# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Windows programs built on a Unix host run under Wine, through wine-run.sh in
# the build folder: a private Wine prefix there, Qt's DLLs and the MinGW-w64
# runtime on the DLL search path, Qt's plugins found, Wine's own chatter kept
# off standard error (its failures are not).

# The MinGW-w64 runtime DLLs, where the compiler has them.
set(CALORVUE_MINGW_RUNTIME_DLLS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
set(CALORVUE_MINGW_RUNTIME_DIRS)
foreach(dll IN LISTS CALORVUE_MINGW_RUNTIME_DLLS)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE chemin OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${chemin}" OR NOT EXISTS "${chemin}")
        message(FATAL_ERROR "${dll} (MinGW-w64 runtime) not found by ${CMAKE_CXX_COMPILER}")
    endif()
    get_filename_component(dossier "${chemin}" DIRECTORY)
    get_filename_component(dossier "${dossier}" REALPATH)
    list(APPEND CALORVUE_MINGW_RUNTIME_DIRS "${dossier}")
endforeach()
list(REMOVE_DUPLICATES CALORVUE_MINGW_RUNTIME_DIRS)

set(CALORVUE_QT_BIN_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
set(CALORVUE_QT_PLUGINS_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")

# Wine sees the host's root as drive Z:.
set(CALORVUE_WINEPATH)
foreach(dossier IN LISTS CALORVUE_QT_BIN_DIR CALORVUE_MINGW_RUNTIME_DIRS)
    list(APPEND CALORVUE_WINEPATH "Z:${dossier}")
endforeach()
string(REPLACE ";" "\\;" CALORVUE_WINEPATH "${CALORVUE_WINEPATH}")
# Qt's offscreen platform reads its fonts, on Windows, from one folder of font
# files: the host's fonts, gathered in the build folder.
set(CALORVUE_POLICES_HOTE ${CMAKE_BINARY_DIR}/polices-hote)
file(GLOB_RECURSE polices LIST_DIRECTORIES false /usr/share/fonts/*.ttf /usr/share/fonts/*.otf)
file(REMOVE_RECURSE ${CALORVUE_POLICES_HOTE})
file(MAKE_DIRECTORY ${CALORVUE_POLICES_HOTE})
foreach(police IN LISTS polices)
    get_filename_component(nom "${police}" NAME)
    file(CREATE_LINK "${police}" "${CALORVUE_POLICES_HOTE}/${nom}" SYMBOLIC)
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/../tests/support/wine-run.sh.in
    ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
