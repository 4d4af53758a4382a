# Precompiled headers for the libraries of src/ in a unity build with GCC: the
# Qt and standard headers most sources include, parsed once into one header
# that every library built on Qt Widgets reuses, instead of once per batch.
# Included by the top CMakeLists.txt once every library is known.
#
# No header of the program's own, so that the include directories still keep a
# library to the modules it links. Only the batches of a unity build include
# them: a build file by file (UNITY=OFF), the clang build
# (scripts/test-sanitize.sh) and a source compiled alone with its library's
# command compile it with nothing ahead of it, so a source that lacks an
# include of its own fails there.

# tavrin_links_qt_widgets(<out> <target>): whether <target> links Qt Widgets,
# itself or through the libraries it links.
function(tavrin_links_qt_widgets out target)
  set(_queue ${target})
  set(_seen "")
  set(_found FALSE)
  while(_queue)
    list(POP_FRONT _queue _t)
    if(_t STREQUAL "Qt6::Widgets")
      set(_found TRUE)
      break()
    endif()
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_imported ${_t} IMPORTED)
    if(_imported)
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links ${_t} LINK_LIBRARIES)
      if(_links)
        list(APPEND _queue ${_links})
      endif()
    endif()
    get_target_property(_links ${_t} INTERFACE_LINK_LIBRARIES)
    if(_links)
      list(APPEND _queue ${_links})
    endif()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# tavrin_library_pch(<libraries...>): the shared precompiled headers for those
# of the libraries that link Qt Widgets. Their compile flags agree with those of
# the headers' own target (C++20, position-independent code, Qt's definitions
# for Widgets and what it builds on); were they to differ, GCC would say so
# (-Winvalid-pch) and read the headers instead.
#
# Each batch of a library's sources includes the headers first, and GCC takes
# the precompiled form that lies beside them. Not CMake's REUSE_FROM, which
# adds them to every compile command: a source checked alone with its
# library's command (build/compile_commands.json) would have them too.
function(tavrin_library_pch)
  if(NOT TAVRIN_UNITY OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  # The headers' own target, with an empty source: CMake precompiles headers
  # only for a target that compiles something.
  set(_source ${CMAKE_BINARY_DIR}/library_headers.cpp)
  file(CONFIGURE OUTPUT ${_source} CONTENT "// The precompiled headers of the libraries are built with this.\n")
  add_library(tavrin_library_headers OBJECT ${_source})
  target_link_libraries(tavrin_library_headers PRIVATE Qt6::Widgets)
  set_target_properties(tavrin_library_headers PROPERTIES AUTOMOC OFF)
  target_precompile_headers(tavrin_library_headers PRIVATE
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional> <set> <string>
    <string_view> <utility> <vector>
    <QApplication> <QImage> <QPainter> <QPointer> <QString> <QTimer> <QWidget>)
  # Where CMake writes the header, and its precompiled form beside it.
  set(_header ${CMAKE_BINARY_DIR}/CMakeFiles/tavrin_library_headers.dir/cmake_pch.hxx)
  # A library's sources compile once the precompiled form is written: a
  # target that depends on it (a library's objects wait for such a target, not
  # for the libraries it links).
  set(_written ${CMAKE_BINARY_DIR}/library_headers.stamp)
  add_custom_command(OUTPUT ${_written} COMMAND ${CMAKE_COMMAND} -E touch ${_written}
                     DEPENDS ${_header}.gch tavrin_library_headers)
  add_custom_target(tavrin_library_headers_written DEPENDS ${_written})
  foreach(_library IN LISTS ARGN)
    tavrin_links_qt_widgets(_widgets ${_library})
    if(_widgets)
      set_property(TARGET ${_library} PROPERTY UNITY_BUILD_CODE_BEFORE_INCLUDE "#include \"${_header}\"")
      # -fpch-preprocess: ccache caches a compile that includes precompiled
      # headers this way only with it.
      target_compile_options(${_library} PRIVATE -Winvalid-pch -fpch-preprocess)
      add_dependencies(${_library} tavrin_library_headers_written)
    endif()
  endforeach()
endfunction()
