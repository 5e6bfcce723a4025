# Settings every target of the project shares.

# The code is built for the plain amd64 baseline; the hot loops that need more mark it in the
# code (platform/truncating_loop.h).

if(RNGCHISQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
                      -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

# rngchisq_library(NAME SOURCES ... [DEPS ...]): a static library rngchisq_NAME with the
# alias rngchisq::NAME, C++20, include root at the project's top folder (include/rngchisq once
# installed).
function(rngchisq_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(rngchisq_${name} STATIC ${ARG_SOURCES})
  add_library(rngchisq::${name} ALIAS rngchisq_${name})
  target_compile_features(rngchisq_${name} PUBLIC cxx_std_20)
  target_include_directories(rngchisq_${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/rngchisq>)
  target_link_libraries(rngchisq_${name} PUBLIC ${ARG_DEPS})
  rngchisq_warnings(rngchisq_${name})
endfunction()

# rngchisq_warnings(TARGET): the project's warning set, for its own targets only; errors with
# RNGCHISQ_WERROR.
function(rngchisq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion $<$<BOOL:${RNGCHISQ_WERROR}>:-Werror>)
endfunction()
