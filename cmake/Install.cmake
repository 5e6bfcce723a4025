# Install rules: the two programs, the libraries with their public headers under
# include/rngchisq/, and the CMake package rngchisq (find_package(rngchisq CONFIG) gives
# rngchisq::NAME for every library installed below). The desktop files, the man pages and the
# documents are installed by packaging/.

include(CMakePackageConfigHelpers)

set(RNGCHISQ_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/rngchisq)

# rngchisq_install_library(NAME [EXCLUDE HEADER...] [PACKAGES PACKAGE...]): installs
# rngchisq_NAME as rngchisq::NAME with every header of the folder NAME/ except the EXCLUDEd
# ones (test helpers and private headers). PACKAGES names the packages whose targets the
# library links; the package's config file finds them for the consumer.
function(rngchisq_install_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;PACKAGES" ${ARGN})
  set_target_properties(rngchisq_${name} PROPERTIES EXPORT_NAME ${name})
  install(TARGETS rngchisq_${name} EXPORT rngchisqTargets)
  file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR}/${name} ${PROJECT_SOURCE_DIR}/${name}/*.h)
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM headers ${ARG_EXCLUDE})
  endif()
  list(TRANSFORM headers PREPEND ${PROJECT_SOURCE_DIR}/${name}/)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rngchisq/${name})
  set_property(GLOBAL APPEND PROPERTY RNGCHISQ_PACKAGES ${ARG_PACKAGES})
endfunction()

# One line per library; a new library adds its line here.
rngchisq_install_library(platform
  EXCLUDE extended_testing.h lcg_jump_testing.h message_recorder.h unit_order.h)
rngchisq_install_library(parallel)
rngchisq_install_library(stats PACKAGES Boost)
rngchisq_install_library(rng)
rngchisq_install_library(primes EXCLUDE gmp_oracle.h plain_sieve.h trial_division.h)
rngchisq_install_library(bigint
  EXCLUDE internal.h test_fixture.h test_support.h)
rngchisq_install_library(procedures EXCLUDE generator_test_checks.h page_lines.h)
if(TARGET rngchisq_lab)
  rngchisq_install_library(lab EXCLUDE lab_testing.h PACKAGES GSL Boost nlohmann_json)
endif()

install(TARGETS rngchisq-cli)
if(TARGET rngchisq)
  install(TARGETS rngchisq)
endif()

install(EXPORT rngchisqTargets NAMESPACE rngchisq:: DESTINATION ${RNGCHISQ_CMAKE_DIR})
get_property(RNGCHISQ_PACKAGES GLOBAL PROPERTY RNGCHISQ_PACKAGES)
list(REMOVE_DUPLICATES RNGCHISQ_PACKAGES)
configure_package_config_file(cmake/rngchisqConfig.cmake.in
  ${PROJECT_BINARY_DIR}/rngchisqConfig.cmake INSTALL_DESTINATION ${RNGCHISQ_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/rngchisqConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/rngchisqConfig.cmake
  ${PROJECT_BINARY_DIR}/rngchisqConfigVersion.cmake DESTINATION ${RNGCHISQ_CMAKE_DIR})
