# Test registration. Windows tests run through the Wine loader in this build
# tree's own prefix (tools/wine-prefix.sh makes it and registers our COM
# servers); native tests run directly.
find_program(GW_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/bin NO_CMAKE_FIND_ROOT_PATH)
set(GW_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(GW_COM_SERVERS "" CACHE INTERNAL "")
set(GW_TEST_TIMEOUT_SCALE 3 CACHE STRING "Every test's time limit is its own limit times this")

# gw_add_gtest(name SOURCES ... [LIBS ...] [XVFB] [TIMEOUT s] [DEPENDS targets...])
# A test linking the UI harness (uitest) or the class library runs alone on its desktop.
function(gw_add_gtest name)
  cmake_parse_arguments(T "XVFB" "TIMEOUT" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  gw_register_test(${name} $<TARGET_FILE:${name}> ${ARGV})
  # Tests with windows of their own share the prefix's foreground, focus, capture and clipboard
  # (a desktop of its own, OwnDesktop.cpp, does not keep them apart under Wine 8): they take
  # turns, so that one test's window never becomes another's foreground and no test finds the
  # clipboard held by another.
  if(GW_WINDOWS AND ("uitest" IN_LIST T_LIBS OR "classlib" IN_LIST T_LIBS))
    if(T_XVFB)
      gw_use_x11_display(${name})
    else()
      gw_use_desktop(${name})
    endif()
  endif()
endfunction()

# gw_add_test_command(name COMMAND exe args... [XVFB] [DESKTOP] [TIMEOUT s]): any program as a
# test. DESKTOP: the program makes windows on the prefix's desktop, so it takes turns there
# with the other tests that have windows (one of them would otherwise lose its activation).
function(gw_add_test_command name)
  cmake_parse_arguments(T "XVFB;NATIVE;DESKTOP" "TIMEOUT" "COMMAND" ${ARGN})
  list(REMOVE_ITEM ARGV DESKTOP)
  gw_register_test(${name} ${T_COMMAND} ${ARGV})
  if(T_DESKTOP AND GW_WINDOWS)
    gw_use_desktop(${name})
  endif()
endfunction()

# gw_add_screenshot_test(name program): the folder's check_screenshot.py as a
# test, run once the folder's program.exe is built.
function(gw_add_screenshot_test name program)
  gw_add_test_command(${name} NATIVE
    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/check_screenshot.py
    TIMEOUT 300)
  # The picture is taken on the shared X display: ctest lets these take
  # turns, so no test's time runs out while it waits for the display.
  set_tests_properties(${name} PROPERTIES REQUIRED_FILES
    "${CMAKE_CURRENT_BINARY_DIR}/${program}.exe")
  gw_use_x11_display(${name})
endfunction()

# gw_use_desktop(test): the test's programs make windows on the null-driver prefix's desktop.
function(gw_use_desktop name)
  set_property(TEST ${name} PROPERTY RESOURCE_LOCK desktop)
endfunction()

# gw_use_x11_display(test): the test runs programs under Xvfb with Wine's X11 driver. Such runs
# take turns at one of two X11 prefixes (each bound to its own display while a run lasts): tests
# are dealt to them in turn, so the two queues run beside each other and beside the desktop's.
set(GW_X11_SLOTS 2)
function(gw_use_x11_display name)
  get_property(dealt GLOBAL PROPERTY GW_X11_TESTS_DEALT)
  if(NOT dealt)
    set(dealt 0)
  endif()
  math(EXPR slot "${dealt} % ${GW_X11_SLOTS} + 1")
  math(EXPR dealt "${dealt} + 1")
  set_property(GLOBAL PROPERTY GW_X11_TESTS_DEALT ${dealt})
  set_property(TEST ${name} PROPERTY RESOURCE_LOCK x11_desktop_${slot})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT GW_X11_SLOT=${slot})
endfunction()

function(gw_register_test name)
  cmake_parse_arguments(T "XVFB;NATIVE" "TIMEOUT" "SOURCES;LIBS;DEPENDS;COMMAND" ${ARGN})
  set(cmd ${ARGV1})
  if(T_COMMAND)
    set(cmd ${T_COMMAND})
  endif()
  if(GW_WINDOWS)
    # NATIVE: a Linux program (a Python checker, a driver script) that starts
    # Windows programs itself through tools/wine-run.sh.
    if(T_NATIVE)
      add_test(NAME ${name} COMMAND ${cmd})
    elseif(T_XVFB)
      add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-run.sh --x11 ${cmd})
    else()
      add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-run.sh ${cmd})
    endif()
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "GW_BUILD_DIR=${CMAKE_BINARY_DIR};GW_SOURCE_DIR=${CMAKE_SOURCE_DIR};WINEPREFIX=${GW_WINEPREFIX};GW_WINE64=${GW_WINE64};WINEDEBUG=-all;TZ=UTC;GW_TEST_TIMEOUT_SCALE=${GW_TEST_TIMEOUT_SCALE}"
      FIXTURES_REQUIRED wineprefix)
  else()
    add_test(NAME ${name} COMMAND ${cmd})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "GW_BUILD_DIR=${CMAKE_BINARY_DIR};GW_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
  # A time limit only ends a hung test: it is the time the test takes on an
  # idle machine with room to spare, times the scale, which leaves a loaded
  # two-core machine (several times slower) the whole run.
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  math(EXPR limit "${T_TIMEOUT} * ${GW_TEST_TIMEOUT_SCALE}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${limit})
endfunction()

# gw_register_com_server(target): the DLL is registered with regsvr32 in the
# test prefix before any test runs.
function(gw_register_com_server target)
  set(GW_COM_SERVERS ${GW_COM_SERVERS} $<TARGET_FILE:${target}> CACHE INTERNAL "")
endfunction()

# Adds every child folder of the current folder that has a CMakeLists.txt.
macro(gw_add_child_dirs)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

function(gw_finish_testing)
  if(GW_WINDOWS)
    string(REPLACE ";" "\n" servers "${GW_COM_SERVERS}")
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/com-servers.txt CONTENT "${servers}\n")
    add_test(NAME wine_prefix_setup
             COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-prefix.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wineprefix TIMEOUT 300
      ENVIRONMENT "GW_WINE64=${GW_WINE64}")
  endif()
endfunction()

# gw_add_fuzzer(name SOURCES ... [LIBS ...] [RUNS n] [CORPUS dir...]):
# a libFuzzer target (native clang build only). ctest replays the seeds of the CORPUS folders
# and then makes RUNS inputs from them (default 20000) with a fixed random seed, the same
# inputs at every run (tools/run_fuzzer.sh); the folders are only read. Fuzzing with fresh
# seeds for as long as one likes: tools/explore_fuzzer.sh <name> [seconds].
function(gw_add_fuzzer name)
  cmake_parse_arguments(F "" "RUNS" "SOURCES;LIBS;CORPUS" ${ARGN})
  if(F_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "gw_add_fuzzer(${name}): arguments it does not take: ${F_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT GW_NATIVE OR NOT GW_FUZZ)
    return()
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/run_fuzzer.sh $<TARGET_FILE:${name}> ${F_RUNS} ${F_CORPUS})
  # A run takes well under a minute on an idle machine: the limit only ends a hung one.
  math(EXPR limit "100 * ${GW_TEST_TIMEOUT_SCALE}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${limit})
endfunction()
