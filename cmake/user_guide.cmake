# The user's guide, docs/使用说明.md with the pictures of docs/images/, made at build time into one page,
# 使用说明.html, with the pictures inside it (scripts/windows/guide-page.py): the zip carries it, and the
# tests check it on every platform. It needs Debian's python3-markdown (scripts/deps.sh installs it
# for packaging and for the tests); a plain Linux build of the tool goes without the page.
find_program(PAKTO_MARKDOWN_PY markdown_py)
if(NOT PAKTO_MARKDOWN_PY)
  if(WIN32)
    message(FATAL_ERROR "markdown_py was not found: the zip's 使用说明.html needs python3-markdown (scripts/deps.sh)")
  endif()
  message(STATUS "markdown_py not found: 使用说明.html is not made (python3-markdown, scripts/deps.sh --package)")
  return()
endif()

file(GLOB pakto_guide_pictures CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/images/*.png")
set(PAKTO_USER_GUIDE_PAGE "${CMAKE_BINARY_DIR}/使用说明.html")
add_custom_command(
  OUTPUT "${PAKTO_USER_GUIDE_PAGE}"
  COMMAND "${PROJECT_SOURCE_DIR}/scripts/windows/guide-page.py" "${PAKTO_MARKDOWN_PY}"
          "${PROJECT_SOURCE_DIR}/docs/使用说明.md" "${PAKTO_USER_GUIDE_PAGE}"
  DEPENDS "${PROJECT_SOURCE_DIR}/scripts/windows/guide-page.py" "${PROJECT_SOURCE_DIR}/docs/使用说明.md"
          ${pakto_guide_pictures}
  COMMENT "Making 使用说明.html from docs/使用说明.md"
  VERBATIM)
add_custom_target(pakto_user_guide ALL DEPENDS "${PAKTO_USER_GUIDE_PAGE}")
