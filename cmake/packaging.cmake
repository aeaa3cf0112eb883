# `cpack` in a build folder makes what users install: on Windows a portable zip (pakto-<version>-windows-x64.zip, a
# folder to unzip and run), on Linux a .deb that declares the Debian packages the programs link against.
set(CPACK_PACKAGE_NAME pakto)
set(CPACK_PACKAGE_VENDOR Pakto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sends the same messages to a list of contacts through the WeChat desktop client")
set(CPACK_PACKAGE_CONTACT "Pakto maintainers <maintainers@users.noreply.c-seed-5920a547.example>")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME pakto-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The window's texts are Chinese: without a CJK font they show as boxes.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk | fonts-arphic-ukai")
  # Follows the summary; Debian's policy keeps every line within 80 columns.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pakto works the WeChat desktop client's window from outside, with synthesized
clicks, key chords and clipboard pastes, as a person at the keyboard would. It
comes with a stand-in client (pakto-standin) to rehearse a batch with.")
  # The copyright file, the changelog and the manual pages.
  include(${CMAKE_CURRENT_LIST_DIR}/debian_docs.cmake)
endif()
include(CPack)
