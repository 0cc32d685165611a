# One library per source folder. Sources are globbed so that a new file in a folder needs no edit here;
# a folder without sources yet becomes an interface library that later issues fill.
function(tavorin_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest program per test folder, linked with the libraries it exercises.
# LABELS lets the test script pick the headless suites for the sanitizer run.
function(tavorin_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TAVORIN_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  # Discovery at test time: GUI programs list their tests only where a display exists (under xvfb-run).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# The placement and key tests of a GUI test program (a GoogleTest filter) run once more with a window
# manager on the display, which frames, places and focuses windows as a user's desktop does: named with
# "@wm" after the test and labelled "wm", which the test script runs apart under openbox and leaves out
# of the run without one.
function(tavorin_window_manager_tests target filter)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${filter}"
    TEST_SUFFIX "@wm" PROPERTIES LABELS "wm" RESOURCE_LOCK desktop)
endfunction()
