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

# rngchisq_gui_test(NAME SOURCES ... DEPS ... [SCREENSHOTS VAR=STEM ...]): a Qt Test program,
# run offscreen (test STEM_offscreen, label gui-offscreen) and under Xvfb in a real X window
# (STEM_xvfb, label gui-xvfb), STEM being NAME without "_test". Each VAR=STEM of SCREENSHOTS
# hands the program the path STEM-offscreen.png or STEM-xvfb.png in the build folder.
function(rngchisq_gui_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SCREENSHOTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Test)
  rngchisq_warnings(${name})
  string(REGEX REPLACE "_test$" "" stem ${name})
  set(platform_offscreen offscreen)
  set(command_offscreen $<TARGET_FILE:${name}>)
  set(platform_xvfb xcb)
  set(command_xvfb xvfb-run -a -s "-screen 0 1600x1000x24" $<TARGET_FILE:${name}>)
  foreach(display offscreen xvfb)
    set(environment "QT_QPA_PLATFORM=${platform_${display}}")
    foreach(shot ${ARG_SCREENSHOTS})
      string(REPLACE "=" ";" shot ${shot})
      list(GET shot 0 variable)
      list(GET shot 1 file)
      list(APPEND environment "${variable}=${CMAKE_CURRENT_BINARY_DIR}/${file}-${display}.png")
    endforeach()
    add_test(NAME ${stem}_${display} COMMAND ${command_${display}})
    set_tests_properties(${stem}_${display} PROPERTIES LABELS gui-${display}
      ENVIRONMENT "${environment}")
  endforeach()
endfunction()
