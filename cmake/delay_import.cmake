# sv_delay_import(<dll> <function>...): an interface target sv_delay_<name> whose users load
# <dll> at the first call of one of the functions instead of when they start (a delay-import
# library made by dlltool from the functions listed; mingw-w64's runtime brings the loader
# helper). For libraries only some runs need: each one loaded at start costs every start.
function(sv_delay_import dll)
  string(TOLOWER ${dll} name)
  string(REGEX REPLACE "\\.dll$" "" name ${name})
  set(target sv_delay_${name})
  if(TARGET ${target})
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/delay_imports)
  set(def ${dir}/${name}.def)
  set(lib ${dir}/lib${name}_delay.a)
  list(JOIN ARGN "\n" exports)
  file(CONFIGURE OUTPUT ${def} CONTENT "LIBRARY ${dll}\nEXPORTS\n${exports}\n")
  # Run in its folder with a bare file name: dlltool names the library's symbols after the name
  # it is given, and they end up in the binaries that link it.
  add_custom_command(OUTPUT ${lib}
    COMMAND ${SV_MINGW_PREFIX}-dlltool --input-def ${name}.def --dllname ${dll}
            --output-delaylib lib${name}_delay.a
    WORKING_DIRECTORY ${dir}
    DEPENDS ${def}
    VERBATIM)
  add_custom_target(${target}_library DEPENDS ${lib})
  add_library(${target} INTERFACE)
  add_dependencies(${target} ${target}_library)
  target_link_libraries(${target} INTERFACE ${lib})
endfunction()
