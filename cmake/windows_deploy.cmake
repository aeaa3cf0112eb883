# What a Windows user gets beside pakto.exe, so that the install folder (and the zip CPack makes of it)
# runs on a bare Windows: the Qt libraries and the one platform plugin the programs load, the C++
# runtime they were linked against, Qt's licence and the usage notes. The widgets use the Fusion style,
# which is built into Qt5Widgets, so no style plugin is shipped.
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
    # The toolchain's copies carry their debug symbols: 24 MB for libstdc++ alone.
    if(CMAKE_STRIP)
      set(stripped "${CMAKE_BINARY_DIR}/runtime/${dll}")
      file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/runtime")
      execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o "${stripped}" "${path}" COMMAND_ERROR_IS_FATAL ANY)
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

# Notepad reads a UTF-8 text with a byte-order mark and CRLF line ends right on every Windows.
file(READ "${PROJECT_SOURCE_DIR}/packaging/windows/使用说明.txt" pakto_notes)
string(REPLACE "\n" "\r\n" pakto_notes "${pakto_notes}")
string(ASCII 239 187 191 pakto_bom)
file(WRITE "${CMAKE_BINARY_DIR}/使用说明.txt" "${pakto_bom}${pakto_notes}")
install(FILES "${CMAKE_BINARY_DIR}/使用说明.txt" DESTINATION ${PAKTO_INSTALL_BINDIR})
