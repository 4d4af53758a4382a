# The order of the modules (src/module_order.txt) held against the link lines:
# a module's library links only libraries of the modules on the rows above its
# own. Included by the top CMakeLists.txt; tests/scripts/module_order_test.cmake
# runs tavrin_module_order_fault alone.

# tavrin_module_of_library(<out> <library>): the module a library belongs to
# (tavrin_core -> core, platform_win and tavrin_platform -> platform), or empty.
function(tavrin_module_of_library out library)
  set(_m "")
  if(library STREQUAL "tavrin_platform" OR library MATCHES "^platform_")
    set(_m platform)
  elseif(library MATCHES "^tavrin_(.+)$")
    set(_m ${CMAKE_MATCH_1})
  endif()
  set(${out} "${_m}" PARENT_SCOPE)
endfunction()

# tavrin_module_rank(<out> <order-file> <module>): the module's row in the
# order file (0 for the first), or -1 when it has none.
function(tavrin_module_rank out order_file module)
  file(STRINGS ${order_file} _lines)
  set(_row 0)
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "#.*" "" _line "${_line}")
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "" OR _line MATCHES "^door ")
      continue()
    endif()
    string(REPLACE " " ";" _modules "${_line}")
    if(module IN_LIST _modules)
      set(${out} ${_row} PARENT_SCOPE)
      return()
    endif()
    math(EXPR _row "${_row} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# tavrin_module_order_fault(<out> <order-file> <library> <linked...>): what
# is wrong with the library's link line, or empty when nothing is.
function(tavrin_module_order_fault out order_file library)
  tavrin_module_of_library(_module ${library})
  tavrin_module_rank(_rank ${order_file} "${_module}")
  if(_rank LESS 0)
    set(${out} "${library}: the module ${_module} has no row in ${order_file}" PARENT_SCOPE)
    return()
  endif()
  set(_faults "")
  foreach(_linked IN LISTS ARGN)
    tavrin_module_of_library(_other "${_linked}")
    if(_other STREQUAL "" OR _other STREQUAL _module)
      continue()
    endif()
    tavrin_module_rank(_other_rank ${order_file} ${_other})
    if(_other_rank LESS 0 OR NOT _other_rank LESS _rank)
      list(APPEND _faults "${library} links ${_linked}, but ${_other} is not below ${_module}")
    endif()
  endforeach()
  set(${out} "${_faults}" PARENT_SCOPE)
endfunction()

# tavrin_check_module_order(<libraries...>): stops the configuration when a
# library's link line goes against src/module_order.txt.
function(tavrin_check_module_order)
  set(_faults "")
  foreach(_library IN LISTS ARGN)
    get_target_property(_linked ${_library} LINK_LIBRARIES)
    get_target_property(_interface ${_library} INTERFACE_LINK_LIBRARIES)
    foreach(_list _linked _interface)
      if(NOT ${_list})
        set(${_list} "")
      endif()
    endforeach()
    set(_all ${_linked} ${_interface})
    list(REMOVE_DUPLICATES _all)
    tavrin_module_order_fault(_fault ${CMAKE_SOURCE_DIR}/src/module_order.txt ${_library} ${_all})
    list(APPEND _faults ${_fault})
  endforeach()
  if(_faults)
    list(JOIN _faults "\n  " _text)
    message(FATAL_ERROR "Link lines against the order of the modules (src/module_order.txt):\n  ${_text}")
  endif()
endfunction()
