# The compiler's warnings on for every target of ours, on both platforms; -Werror with
# PAKTO_WERROR, which the test runs set. Included after GoogleTest's own sources (built from source in
# the cross build), which keep their own flags.
# A switch over an enum with no default lists every value on purpose (what each failure kind is, how
# each is worded): one that misses a new value must not build, with or without PAKTO_WERROR.
if(MSVC)
  add_compile_options(/W4)
  # C4062: an enumerator not handled in a switch that has no default.
  add_compile_options(/we4062)
  if(PAKTO_WERROR)
    add_compile_options(/WX)
  endif()
else()
  add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion)
  add_compile_options(-Werror=switch)
  # GCC 12 takes the inactive members of a std::variant copied within a vector (a list of steps) for
  # maybe uninitialized from -O2 on, a false positive of that version.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  if(PAKTO_WERROR)
    add_compile_options(-Werror)
  endif()
endif()
