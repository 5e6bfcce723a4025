# The libFuzzer build (clang): the maths libraries instrumented for coverage and built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets. The libraries' tests,
# the window and the benchmarks are not part of it; GMP comes from the test oracles.

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS)
set(RNGCHISQ_TESTS OFF)
include(${CMAKE_CURRENT_LIST_DIR}/Testing.cmake)

# rngchisq_fuzzer(NAME SOURCES ... DEPS ...): a libFuzzer program.
function(rngchisq_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  rngchisq_warnings(${name})
endfunction()
