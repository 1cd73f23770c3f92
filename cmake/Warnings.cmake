# -Wnull-dereference is left out: GCC 12 raises it only in optimised builds, after inlining, and
# there mostly on tests that use a component they looked up in a scene they built themselves.
function(hoopcraft_set_warnings target)
  target_compile_options(${target} INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                              -Woverloaded-virtual -Wimplicit-fallthrough>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
  if(HOOPCRAFT_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
endfunction()
