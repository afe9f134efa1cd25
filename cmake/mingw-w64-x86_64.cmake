# 64-bit Windows with Debian's MinGW-w64 (posix threads, for std::thread), all
# static so that the game needs no DLL beside it. Programs built for the
# target run under Wine. tools/setup-windows.sh puts the libraries in
# BUILD/windows-libs and Wine's folders in BUILD/wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT ZORVANE_WINDOWS_LIBS)
  set(ZORVANE_WINDOWS_LIBS ${CMAKE_BINARY_DIR}/windows-libs)
endif()
set(ZORVANE_WINDOWS_LIBS ${ZORVANE_WINDOWS_LIBS} CACHE PATH "Static Windows libraries")
if(NOT ZORVANE_WINE_PREFIX)
  cmake_path(GET ZORVANE_WINDOWS_LIBS PARENT_PATH _zorvane_build)
  set(ZORVANE_WINE_PREFIX ${_zorvane_build}/wine)
endif()
set(ZORVANE_WINE_PREFIX ${ZORVANE_WINE_PREFIX} CACHE PATH "Wine's folders for runs of built programs")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZORVANE_WINDOWS_LIBS ZORVANE_WINE_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ZORVANE_WINDOWS_LIBS})
list(APPEND CMAKE_PREFIX_PATH ${ZORVANE_WINDOWS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(ZORVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(ZORVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEPREFIX=${ZORVANE_WINE_PREFIX} WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml= ${ZORVANE_WINE})
endif()
