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

# By default the runtime is linked in, so a test .exe runs under Wine without libgcc, libstdc++ or
# winpthread DLLs next to it. The programs built against Qt turn this off: Qt's DLLs use the shared
# runtime, and the programs ship it beside them so that the whole program has one.
set(PAKTO_MINGW_STATIC_RUNTIME ON CACHE BOOL "Link the MinGW C++ runtime statically into each .exe")
if(PAKTO_MINGW_STATIC_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endif()

find_program(PAKTO_WINE NAMES wine wine64)
if(PAKTO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PAKTO_WINE})
endif()
