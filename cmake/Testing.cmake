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
