# SPDX-FileCopyrightText: Les auteurs de Calorvue
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-compiling for 64-bit Windows with MinGW-w64 (posix thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(calorvue_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${calorvue_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${calorvue_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${calorvue_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${calorvue_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
