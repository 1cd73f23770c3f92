# -Wnull-dereference is left out: GCC 12 raises it only in optimised builds, after inlining, and
# there mostly on tests that use a component they looked up in a scene they built themselves.
# -Wmissing-field-initializers is turned off: GCC 12 raises it on C++20 designated initializers
# that leave members to their defaults, which is how the synthesised sounds are written as data.
function(hoopcraft_set_warnings target)
  target_compile_options(${target} INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                              -Woverloaded-virtual -Wimplicit-fallthrough
                              -Wno-missing-field-initializers>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
  if(HOOPCRAFT_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
endfunction()
