# What Debian's policy asks of a package beside the programs: the copyright file, the changelog and a
# manual page for each program, the last two compressed without a file name or a time stamp inside,
# so that they come out the same in every build.
if(WIN32)
  return()
endif()

set(pakto_debian "${PROJECT_SOURCE_DIR}/packaging/debian")
set(pakto_docdir ${CMAKE_INSTALL_DATADIR}/doc/pakto)
install(FILES "${pakto_debian}/copyright" DESTINATION ${pakto_docdir})

# pakto_gzipped(SOURCE DESTINATION): installs SOURCE, compressed, into DESTINATION.
set(pakto_gzipped_files)
function(pakto_gzipped source destination)
  get_filename_component(name "${source}" NAME)
  set(gz "${CMAKE_BINARY_DIR}/debian/${name}.gz")
  add_custom_command(OUTPUT "${gz}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/debian"
    COMMAND gzip -9 -n -c "${source}" > "${gz}"
    DEPENDS "${source}" VERBATIM)
  install(FILES "${gz}" DESTINATION ${destination})
  set(pakto_gzipped_files ${pakto_gzipped_files} "${gz}" PARENT_SCOPE)
endfunction()

pakto_gzipped("${pakto_debian}/changelog" ${pakto_docdir})
foreach(program pakto pakto-standin)
  pakto_gzipped("${pakto_debian}/${program}.1" ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(pakto_debian_docs ALL DEPENDS ${pakto_gzipped_files})
