# windres leaves no dependency file, so a resource script that pulls in the
# Office-style library's shared resources (bitmaps, cursors, the script
# itself) would keep stale pictures when one of them changes. Every .rc
# source of every target is made to depend on those files; a change there
# recompiles the scripts, which is quick.
function(_gw_rc_deps_in dir files)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      if(source MATCHES "\\.rc$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        set_property(SOURCE ${source} DIRECTORY ${dir} APPEND PROPERTY OBJECT_DEPENDS ${files})
      endif()
    endforeach()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    _gw_rc_deps_in(${child} "${files}")
  endforeach()
endfunction()

function(gw_rc_depend_on_library_resources)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/officeui/res/*)
  _gw_rc_deps_in(${CMAKE_SOURCE_DIR} "${files}")
endfunction()
