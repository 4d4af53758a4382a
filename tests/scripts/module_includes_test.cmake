cmake_minimum_required(VERSION 3.25)
# Run as `cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<checkout> -DCASES=<target>:<header>:<refused|compiles>,...
# -P module_includes_test.cmake`: builds each planted include (tests/scripts/CMakeLists.txt) in the
# build folder. A library's include directories offer only its own headers and those of the
# libraries it links, so an include of a module it does not link does not compile, in either
# quoting, and one of a module below it does.
string(REPLACE "," ";" _cases "${CASES}")
set(_failed FALSE)
foreach(_case IN LISTS _cases)
  string(REPLACE ":" ";" _parts "${_case}")
  list(GET _parts 0 _target)
  list(GET _parts 1 _header)
  list(GET _parts 2 _outcome)
  # The header is there: only the include directories can keep it out.
  if(NOT EXISTS ${SOURCE_DIR}/src/${_header})
    message(SEND_ERROR "${_target}: src/${_header} does not exist")
    set(_failed TRUE)
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${_target}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
  # GCC's wording, then clang's (the sanitizer build).
  string(FIND "${_output}" "${_header}: No such file or directory" _not_found)
  if(_not_found LESS 0)
    string(FIND "${_output}" "'${_header}' file not found" _not_found)
  endif()
  if(_outcome STREQUAL "refused")
    if(_result EQUAL 0)
      message(SEND_ERROR "${_target}: the include of ${_header} compiled")
      set(_failed TRUE)
    elseif(_not_found LESS 0)
      message(SEND_ERROR "${_target}: failed, but not for want of ${_header}:\n${_output}")
      set(_failed TRUE)
    endif()
  elseif(NOT _result EQUAL 0)
    message(SEND_ERROR "${_target}: the include of ${_header} did not compile:\n${_output}")
    set(_failed TRUE)
  endif()
endforeach()
if(_failed)
  message(FATAL_ERROR "the include directories let through or refused the wrong includes")
endif()
