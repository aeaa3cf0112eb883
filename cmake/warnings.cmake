# The compiler's warnings on for every target of ours, on both platforms; -Werror with
# PAKTO_WERROR, which the test runs set. Included after GoogleTest's own sources (built from source in
# the cross build), which keep their own flags.
if(MSVC)
  add_compile_options(/W4)
  if(PAKTO_WERROR)
    add_compile_options(/WX)
  endif()
else()
  add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion)
  if(PAKTO_WERROR)
    add_compile_options(-Werror)
  endif()
endif()
