# Keeps a cold build cheap. Nearly all of a file's compile time went into
# parsing the same system, standard-library and class-library headers, so:
#  - the libraries, programs and test programs are compiled in unity
#    batches (one translation unit per batch); two files of one batch share
#    a translation unit, so their file-local names must differ, which the
#    code keeps so (tools/unity_clashes.py lists the names that do not);
#  - each C++ target of the Windows builds reuses one of the precompiled
#    headers built once per build tree: the standard library, the Windows
#    headers on top, the class library on top of those, each also with
#    GoogleTest for the test programs.
set(GW_UNITY_BATCH 16 CACHE STRING "Source files per unity batch")
# Test programs take batches of their own size: on the largest one, sixteen
# files a batch cost a third less compile time than eight (a cold build is
# what a fresh machine pays), while a change to one test file recompiles only
# its batch, well under a minute.
set(GW_TEST_UNITY_BATCH 16 CACHE STRING "Source files per unity batch of a test program")
# Test programs' own code is compiled with less optimisation: most of its
# compile time went into optimising GoogleTest's expanded assertions. The
# libraries they test keep the build's own optimisation.
set(GW_TEST_OPTIMIZATION -O1)

if(GW_CCACHE)
  # A precompiled header is hashed by its content; these are the
  # sloppinesses ccache needs to cache the files that use one. Depend mode
  # takes the included files from the compiler's own dependency list: a miss
  # (every compile of a fresh machine) no longer runs the preprocessor over
  # the Windows headers a second time, a quarter of such a compile's time.
  set(_gw_launcher /usr/bin/env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_DEPEND=1
      ${GW_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_gw_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_gw_launcher})
endif()

set(_gw_pch_dir ${CMAKE_CURRENT_LIST_DIR}/pch)
# A precompiled header is only taken by a compile with the same flags, so
# the test programs' headers are built with GoogleTest's flags.
function(_gw_add_pch_target name header)
  add_library(${name} STATIC ${_gw_pch_dir}/anchor.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform ${_gw_pch_dir})
  # Named as <header>, found on the include path: the generated header
  # that includes it then holds no absolute path, so its text (which the
  # compiler cache hashes) is the same in every checkout.
  target_precompile_headers(${name} PRIVATE <${header}>)
  add_library(${name}_gtest STATIC ${_gw_pch_dir}/anchor.cpp)
  target_include_directories(${name}_gtest PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform ${_gw_pch_dir})
  target_link_libraries(${name}_gtest PRIVATE GTest::gtest)
  target_precompile_headers(${name}_gtest PRIVATE <${header}> <gtest/gtest.h>)
  target_compile_options(${name}_gtest PRIVATE ${GW_TEST_OPTIMIZATION})
endfunction()

function(gw_add_precompiled_headers)
  if(GW_WINDOWS)
    _gw_add_pch_target(gw_pch_std StdHeaders.h)
    _gw_add_pch_target(gw_pch_win WindowsHeaders.h)
    _gw_add_pch_target(gw_pch_afx ClassLibraryHeaders.h)
  endif()
endfunction()

# Whether a target links `lib`, directly or through another library.
function(_gw_links target lib out)
  set(seen "")
  set(queue ${target})
  set(found OFF)
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL lib)
      set(found ON)
      break()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs)
      list(APPEND queue ${libs})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_gw_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _gw_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Writes `path` only when its content changes, so that a new configure run
# leaves the unity batches it did not change (and their objects) alone.
function(_gw_write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()

# Compiles a target's C++ sources in unity batches of `size` files. The
# batch files include their sources by paths relative to the batch file, not
# by absolute ones as CMake's own unity build writes them: the compiler
# cache hashes a batch file's text, so with absolute paths a second checkout
# (CI's clean clone, a clone beside this one) could reuse nothing.
#   _gw_unity_batches(target size [TEST])
function(_gw_unity_batches target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(bin ${target} BINARY_DIR)
  set(batch_dir ${bin}/CMakeFiles/${target}.dir/Unity)
  set(kept "")
  set(cxx "")
  foreach(src ${sources})
    if(src MATCHES "\\$<")
      list(APPEND kept ${src})
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${src})
      get_filename_component(src ${src} ABSOLUTE BASE_DIR ${dir})
    endif()
    get_source_file_property(generated ${src} TARGET_DIRECTORY ${target} GENERATED)
    get_source_file_property(skip ${src} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(src MATCHES "\\.(cpp|cc|cxx)$" AND NOT generated AND NOT skip)
      list(APPEND cxx ${src})
    else()
      list(APPEND kept ${src})
    endif()
  endforeach()
  list(LENGTH cxx count)
  if(count LESS 2)
    return()
  endif()
  set(index 0)
  set(batch 0)
  set(text "")
  set(batches "")
  foreach(src ${cxx})
    file(RELATIVE_PATH rel ${batch_dir} ${src})
    string(APPEND text "#include \"${rel}\"\n")
    math(EXPR index "${index} + 1")
    math(EXPR in_batch "${index} % ${size}")
    if(in_batch EQUAL 0 OR index EQUAL count)
      set(file ${batch_dir}/unity_${batch}_cxx.cxx)
      _gw_write_if_changed(${file} "/* unity batch of ${target} */\n${text}")
      list(APPEND batches ${file})
      math(EXPR batch "${batch} + 1")
      set(text "")
    endif()
  endforeach()
  # A batch is recompiled when any of its sources changes: the compiler's
  # dependency list names them. The batches are linked last first, as CMake's
  # own unity build links them: static initialisers (a test program's test
  # registrations among them) keep the order the programs were written for.
  list(REVERSE batches)
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
  # A test file keeps its fixtures in its anonymous namespace, and GoogleTest declares each
  # TEST_F class where the macro stands, outside it. GCC reports such a class as
  # -Wsubobject-linkage whenever the file it stands in is not the compiled file itself, as in a
  # batch. The warning guards a header that several translation units include, where the
  # class would be defined differently in each; a batch includes each test file once in the
  # whole program, so there is nothing to guard.
  if("TEST" IN_LIST ARGN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${batches} TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
endfunction()

# Gives every C++ target of the suite its unity batches (libraries,
# programs and test programs; not the benchmarks and fuzz targets) and its
# shared precompiled header (Windows builds).
function(gw_speed_up_targets)
  _gw_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
       OR t MATCHES "^(gw_pch_|gtest)")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    if(rel MATCHES "^tests(/|$)")
      _gw_unity_batches(${t} ${GW_TEST_UNITY_BATCH} TEST)
    elseif(NOT rel MATCHES "^(bench|fuzz)(/|$)")
      _gw_unity_batches(${t} ${GW_UNITY_BATCH})
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT GW_WINDOWS OR own OR NOT sources)
      continue()
    endif()
    _gw_links(${t} classlib with_classlib)
    _gw_links(${t} GTest::gtest with_gtest)
    if(with_classlib)
      set(pch gw_pch_afx)
    elseif(rel MATCHES "^(mail|tests/mail|bench/mail|fuzz)(/|$)")
      # The mail library is portable code: no Windows names forced into it.
      set(pch gw_pch_std)
    else()
      set(pch gw_pch_win)
    endif()
    if(with_gtest)
      set(pch ${pch}_gtest)
      target_compile_options(${t} PRIVATE ${GW_TEST_OPTIMIZATION})
    endif()
    set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${pch})
    target_include_directories(${t} PRIVATE ${_gw_pch_dir})
  endforeach()
endfunction()

# gw_sources_except(out target regex): the target's sources as it was
# declared (absolute paths), less those matching regex; for a test program
# that compiles another program's sources itself. Call it after the target
# is declared and before gw_speed_up_targets() batches it.
function(gw_sources_except out target regex)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(result "")
  foreach(src ${sources})
    if(NOT IS_ABSOLUTE ${src})
      get_filename_component(src ${src} ABSOLUTE BASE_DIR ${dir})
    endif()
    if(NOT src MATCHES "${regex}")
      list(APPEND result ${src})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
