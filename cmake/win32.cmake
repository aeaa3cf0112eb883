# What every Win32 target of ours shares, said once.
if(NOT WIN32)
  return()
endif()

# The Unicode API throughout; windows.h without the min and max macros that clash with <algorithm>,
# and without the headers nothing here uses.
add_library(pakto_win32 INTERFACE)
target_compile_definitions(pakto_win32 INTERFACE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

# A program that runs from any folder on its own (the tests, the Win32 stand-in, the probes): the
# MinGW runtime is linked in, so that it needs no libgcc, libstdc++ or winpthread DLL beside it. The
# shipped Qt programs are not: Qt's DLLs use the shared runtime, and the zip carries it beside them,
# so that the whole program has one.
add_library(pakto_win32_standalone INTERFACE)
target_link_libraries(pakto_win32_standalone INTERFACE pakto_win32)
if(NOT MSVC)
  target_link_options(pakto_win32_standalone INTERFACE -static -static-libgcc -static-libstdc++)
endif()
