# System libraries the first window does not need, imported on their first call
# instead of at start: TLS (secur32 loads every security package when it is
# loaded), certificates and signatures, sockets, accessibility, sounds, the common
# controls (only dialogs hold them; comctl32 registers all its classes when it is
# loaded), COM (the folder browser) and version resources (the update check). Each gets a
# delay-import library made by dlltool from the names in MinGW's own import
# library, so any function of it can be called. The helper that loads them on the
# first call (__delayLoadHelper2) is MinGW's own, in libmingwex.
#   selk_delay_load(<list variable> dll...)  replaces those names in the list
function(selk_delay_load list_variable)
  set(libs ${${list_variable}})
  set(out ${CMAKE_BINARY_DIR}/delay-load)
  file(MAKE_DIRECTORY ${out})
  foreach(dll ${ARGN})
    find_library(SELK_IMPORT_${dll} NAMES lib${dll}.a ${dll} REQUIRED)
    set(def ${out}/${dll}.def)
    set(lib ${out}/lib${dll}_delay.a)
    add_custom_command(
      OUTPUT ${lib}
      COMMAND sh -c "{ echo 'LIBRARY ${dll}.dll'; echo EXPORTS; '${CMAKE_NM}' '${SELK_IMPORT_${dll}}' | sed -n 's/.* I __imp_//p' | sort -u; } > '${def}'"
      COMMAND ${CMAKE_DLLTOOL} -d ${def} -y ${lib}
      DEPENDS ${SELK_IMPORT_${dll}}
      VERBATIM)
    add_custom_target(delay_${dll} DEPENDS ${lib})
    add_library(selk_delay_${dll} STATIC IMPORTED GLOBAL)
    set_target_properties(selk_delay_${dll} PROPERTIES IMPORTED_LOCATION ${lib})
    add_dependencies(selk_delay_${dll} delay_${dll})
    list(TRANSFORM libs REPLACE "^${dll}$" selk_delay_${dll})
  endforeach()
  set(${list_variable} ${libs} PARENT_SCOPE)
endfunction()
