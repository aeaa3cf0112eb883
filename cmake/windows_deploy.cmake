# What a Windows user gets beside pakto.exe, so that the install folder (and the zip made of it) runs
# on a bare Windows: the Qt libraries and the one platform plugin the programs load, the C++ runtime
# they were linked against, Pakto's own licence, Qt's licence and where that Qt comes from, and the
# user's guide. The widgets use the Fusion style, which is built into Qt5Widgets, so no style plugin is shipped.
if(NOT WIN32)
  return()
endif()

foreach(module Core Gui Widgets)
  install(FILES "$<TARGET_FILE:Qt5::${module}>" DESTINATION ${PAKTO_INSTALL_BINDIR})
endforeach()
install(FILES "$<TARGET_FILE:Qt5::QWindowsIntegrationPlugin>" DESTINATION ${PAKTO_INSTALL_BINDIR}/platforms)

if(MINGW)
  # One C++ runtime for the whole program: Qt's DLLs and the programs share these.
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "The MinGW runtime ${dll} was not found beside ${CMAKE_CXX_COMPILER}")
    endif()
    # The toolchain's copies carry their debug symbols, most of their size. Stripping keeps the link time in their
    # header (-p), or the strip's own time would make every zip differ.
    if(CMAKE_STRIP)
      set(stripped "${CMAKE_BINARY_DIR}/runtime/${dll}")
      file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/runtime")
      execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -p -o "${stripped}" "${path}" COMMAND_ERROR_IS_FATAL ANY)
      set(path "${stripped}")
    endif()
    install(FILES "${path}" DESTINATION ${PAKTO_INSTALL_BINDIR})
  endforeach()
else()
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${PAKTO_INSTALL_BINDIR})
  include(InstallRequiredSystemLibraries)
endif()

# Qt's licence texts: the cross-built Qt keeps them in its prefix, an installed Qt in its Licenses folder.
get_filename_component(pakto_qt_prefix "${Qt5_DIR}/../../.." ABSOLUTE)
find_file(PAKTO_QT_LGPL NAMES LICENSE.LGPLv3 LICENSE.LGPL3
          PATHS "${pakto_qt_prefix}" "${pakto_qt_prefix}/../../Licenses" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(PAKTO_QT_GPL NAMES LICENSE.GPL3 LICENSE.GPLv3
          PATHS "${pakto_qt_prefix}" "${pakto_qt_prefix}/../../Licenses" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PAKTO_QT_LGPL OR NOT PAKTO_QT_GPL)
  message(FATAL_ERROR "Qt's licence texts (LICENSE.LGPLv3, LICENSE.GPL3) were not found near ${pakto_qt_prefix}")
endif()
install(FILES "${PAKTO_QT_LGPL}" RENAME LICENSE.LGPLv3 DESTINATION ${PAKTO_INSTALL_BINDIR})
install(FILES "${PAKTO_QT_GPL}" RENAME LICENSE.GPL3 DESTINATION ${PAKTO_INSTALL_BINDIR})
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION ${PAKTO_INSTALL_BINDIR})
# pakto-standin.exe has nlohmann::json compiled in, whose licence asks for its notice beside every copy:
# Debian's copyright file of the package carries it.
install(FILES /usr/share/doc/nlohmann-json3-dev/copyright RENAME LICENSE.nlohmann-json DESTINATION ${PAKTO_INSTALL_BINDIR})

# pakto_install_windows_text(NAME TEXT): installs TEXT as NAME the way Notepad reads it right on every
# Windows: UTF-8 with a byte-order mark and CRLF line ends.
function(pakto_install_windows_text name text)
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 bom)
  file(WRITE "${CMAKE_BINARY_DIR}/${name}" "${bom}${text}")
  install(FILES "${CMAKE_BINARY_DIR}/${name}" DESTINATION ${PAKTO_INSTALL_BINDIR})
endfunction()

# The user's guide, a page that opens with a double-click (cmake/user_guide.cmake).
install(FILES "${PAKTO_USER_GUIDE_PAGE}" DESTINATION ${PAKTO_INSTALL_BINDIR})

# Where the shipped Qt comes from, as its licence asks: only known for the Qt that
# scripts/windows/build-qt.sh builds from Debian's source, whose prefix names its version.
if(pakto_qt_prefix MATCHES "/qt-([^/]+)-win64-[0-9a-f]+$")
  set(PAKTO_QT_PACKAGE qtbase-opensource-src)
  set(PAKTO_QT_VERSION "${CMAKE_MATCH_1}")
  file(STRINGS "${PROJECT_SOURCE_DIR}/scripts/windows/qt-options" pakto_option_lines REGEX "^[^#]")
  list(TRANSFORM pakto_option_lines PREPEND "  ")
  list(JOIN pakto_option_lines "\n" PAKTO_QT_OPTIONS)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/Qt来源说明.txt.in" "${CMAKE_BINARY_DIR}/Qt来源说明.txt.in"
                 @ONLY)
  file(READ "${CMAKE_BINARY_DIR}/Qt来源说明.txt.in" pakto_qt_source)
  pakto_install_windows_text(Qt来源说明.txt "${pakto_qt_source}")
endif()
