# Two builds of the same sources give the same bytes, wherever their folders are: no build path in
# the binaries (__FILE__, debug information), no link time in a Windows program's header, and no file
# times in the compiled-in resources (rcc's format 1 has none). The packages get their one time from
# scripts/source-date-epoch.sh when they are packed.
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  # The last map that matches wins, so the build folder, which may sit inside the sources, comes last.
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
                      "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
endif()
if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()
set(CMAKE_AUTORCC_OPTIONS --format-version 1)
# moc includes each header by a path relative to its output folder (../../../window/X.h), which the
# prefix maps cannot reach; by the include folder's path instead, it is the same from any build folder.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
