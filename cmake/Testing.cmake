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
find_path(GMP_INCLUDE_DIR gmp.h REQUIRED)
find_library(GMP_LIBRARY gmp REQUIRED)
add_library(oracle_gmp INTERFACE)
target_include_directories(oracle_gmp INTERFACE ${GMP_INCLUDE_DIR})
target_link_libraries(oracle_gmp INTERFACE ${GMP_LIBRARY})
add_library(Oracle::gmp ALIAS oracle_gmp)
find_path(PRIMESIEVE_INCLUDE_DIR primesieve.hpp REQUIRED)
find_library(PRIMESIEVE_LIBRARY primesieve REQUIRED)
add_library(oracle_primesieve INTERFACE)
target_include_directories(oracle_primesieve INTERFACE ${PRIMESIEVE_INCLUDE_DIR})
target_link_libraries(oracle_primesieve INTERFACE ${PRIMESIEVE_LIBRARY})
add_library(Oracle::primesieve ALIAS oracle_primesieve)
find_package(Boost 1.74 REQUIRED)
