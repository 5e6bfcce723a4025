# Test helpers: one GoogleTest program per call, each of its tests registered with CTest.

find_package(GTest REQUIRED)
include(GoogleTest)

# rngchisq_test(NAME SOURCES ... DEPS ... [LABELS ...]): a GoogleTest program labelled "unit"
# unless other labels are given.
function(rngchisq_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  rngchisq_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# Test-only oracles, never linked into the product: GMP (Oracle::gmp) and the Boost.Math
# headers (Boost::headers).
find_path(GMP_INCLUDE_DIR gmp.h REQUIRED)
find_library(GMP_LIBRARY gmp REQUIRED)
add_library(oracle_gmp INTERFACE)
target_include_directories(oracle_gmp INTERFACE ${GMP_INCLUDE_DIR})
target_link_libraries(oracle_gmp INTERFACE ${GMP_LIBRARY})
add_library(Oracle::gmp ALIAS oracle_gmp)
find_package(Boost 1.74 REQUIRED)

# rngchisq_gui_test(NAME_test SOURCES ... DEPS ... [ENV VAR=VALUE...]): a Qt Test program run
# twice, offscreen (NAME_offscreen, label gui-offscreen) and in a real X window under Xvfb
# (NAME_xvfb, label gui-xvfb). In the environment, @PLATFORM@ stands for "offscreen" or "xvfb".
function(rngchisq_gui_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENV" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} Qt6::Test)
  rngchisq_warnings(${target})
  string(REGEX REPLACE "_test$" "" name ${target})
  foreach(platform offscreen xvfb)
    set(environment)
    foreach(entry ${ARG_ENV})
      string(REPLACE "@PLATFORM@" ${platform} entry ${entry})
      list(APPEND environment ${entry})
    endforeach()
    if(platform STREQUAL offscreen)
      add_test(NAME ${name}_offscreen COMMAND ${target})
      list(APPEND environment QT_QPA_PLATFORM=offscreen)
    else()
      add_test(NAME ${name}_xvfb
        COMMAND xvfb-run -a -s "-screen 0 1600x1000x24" $<TARGET_FILE:${target}>)
      list(APPEND environment QT_QPA_PLATFORM=xcb)
    endif()
    set_tests_properties(${name}_${platform} PROPERTIES LABELS gui-${platform}
      ENVIRONMENT "${environment}")
  endforeach()
endfunction()
