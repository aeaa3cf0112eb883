# Cross build for 64-bit Windows with mingw-w64 (posix threads, so std::thread and friends work).
# The tests run through Wine, which CTest calls as the emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PAKTO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PAKTO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PAKTO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PAKTO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PAKTO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Qt's own CMake files look for their parts by absolute paths outside the root path.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

find_program(PAKTO_WINE NAMES wine wine64)
if(PAKTO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PAKTO_WINE})
endif()
