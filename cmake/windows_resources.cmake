# Gives a Windows program Pakto's icon and a version resource (product name, version, description),
# so that Explorer, the taskbar and the file properties show it as Pakto, and its application manifest
# (cmake/windows_manifest.xml.in: per-monitor DPI awareness). Elsewhere it does nothing.
# pakto_add_windows_resources(TARGET "file description")
function(pakto_add_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(PAKTO_ICON_ICO "${PROJECT_SOURCE_DIR}/window/icons/pakto.ico")
  set(PAKTO_FILE_DESCRIPTION "${description}")
  set(PAKTO_EXE_NAME "${target}")
  set(PAKTO_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/windows_manifest.xml.in" "${PAKTO_MANIFEST}" @ONLY)
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/windows_resources.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  set_property(SOURCE "${rc}" APPEND PROPERTY OBJECT_DEPENDS "${PAKTO_MANIFEST}" "${PAKTO_ICON_ICO}")
endfunction()
