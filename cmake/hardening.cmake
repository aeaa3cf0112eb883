# The hardening Debian builds its own packages with: checked string and memory functions (which need
# the optimizer, so not in Debug builds) and a read-only relocation table bound at start-up.
if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID STREQUAL GNU)
  return()
endif()
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro -Wl,-z,now)
