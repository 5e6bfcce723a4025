# Test helpers: one GoogleTest program per call, each of its tests registered with CTest.

find_package(GTest REQUIRED)
include(GoogleTest)

# rngchisq_test(NAME SOURCES ... DEPS ... [LABELS ...] [SLOW FILTER]): a GoogleTest program
# labelled "unit" unless other labels are given. SLOW is a GoogleTest filter of the program's
# slow tests (such as "Suite.Test:Other.*"), which are labelled "slow" instead, so that a pass
# over the unit tests leaves them out.
function(rngchisq_test name)
  cmake_parse_arguments(ARG "" "SLOW" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  rngchisq_warnings(${name})
  if(ARG_SLOW)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      TEST_FILTER "-${ARG_SLOW}" PROPERTIES LABELS "${ARG_LABELS}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      TEST_FILTER "${ARG_SLOW}" PROPERTIES LABELS slow)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# Test-only oracles, never linked into the product: GMP (Oracle::gmp), primesieve
# (Oracle::primesieve) and the Boost.Math headers (Boost::headers).
# rngchisq_oracle(NAME HEADER LIBRARY): the interface target Oracle::NAME of a system library.
function(rngchisq_oracle name header library)
  string(TOUPPER ${name} var)
  find_path(${var}_INCLUDE_DIR ${header} REQUIRED)
  find_library(${var}_LIBRARY ${library} REQUIRED)
  add_library(oracle_${name} INTERFACE)
  target_include_directories(oracle_${name} INTERFACE ${${var}_INCLUDE_DIR})
  target_link_libraries(oracle_${name} INTERFACE ${${var}_LIBRARY})
  add_library(Oracle::${name} ALIAS oracle_${name})
endfunction()
rngchisq_oracle(gmp gmp.h gmp)
rngchisq_oracle(primesieve primesieve.hpp primesieve)
find_package(Boost 1.74 REQUIRED)

# rngchisq_gui_test(NAME_test SOURCES ... DEPS ... [ENV VAR=VALUE...] [LOCALES L...]): a Qt Test
# program run twice, offscreen (NAME_offscreen, label gui-offscreen) and in a real X window under
# Xvfb (NAME_xvfb, label gui-xvfb). With LOCALES, once per locale and platform instead
# (NAME_offscreen_de_DE ...), with LC_ALL and LANG set to the locale's UTF-8 form. In the
# environment, @PLATFORM@ stands for "offscreen" or "xvfb", @LOCALE@ for the locale.
function(rngchisq_gui_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENV;LOCALES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} Qt6::Test)
  rngchisq_warnings(${target})
  string(REGEX REPLACE "_test$" "" name ${target})
  set(locales ${ARG_LOCALES})
  if(NOT locales)
    set(locales "-")
  endif()
  foreach(locale ${locales})
    foreach(platform offscreen xvfb)
      set(environment)
      set(test ${name}_${platform})
      if(NOT locale STREQUAL "-")
        set(test ${test}_${locale})
        list(APPEND environment LC_ALL=${locale}.UTF-8 LANG=${locale}.UTF-8)
      endif()
      foreach(entry ${ARG_ENV})
        string(REPLACE "@PLATFORM@" ${platform} entry ${entry})
        string(REPLACE "@LOCALE@" ${locale} entry ${entry})
        list(APPEND environment ${entry})
      endforeach()
      if(platform STREQUAL offscreen)
        add_test(NAME ${test} COMMAND ${target})
        list(APPEND environment QT_QPA_PLATFORM=offscreen)
      else()
        add_test(NAME ${test}
          COMMAND xvfb-run -a -s "-screen 0 1920x1200x24" $<TARGET_FILE:${target}>)
        list(APPEND environment QT_QPA_PLATFORM=xcb)
      endif()
      set_tests_properties(${test} PROPERTIES LABELS gui-${platform}
        ENVIRONMENT "${environment}")
      # One X server at a time: xvfb-run -a picks its display number by looking for a free
      # one, which two servers starting together can both take.
      if(platform STREQUAL xvfb)
        set_tests_properties(${test} PROPERTIES RESOURCE_LOCK xvfb)
      endif()
    endforeach()
  endforeach()
endfunction()
