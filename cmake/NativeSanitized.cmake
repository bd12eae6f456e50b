# The code that needs no Windows (scene-file readers, script parsing, the bounds tree),
# built for Linux with clang's AddressSanitizer and UndefinedBehaviorSanitizer: a project
# of its own (tests/native) in build/native. CTest runs its unit tests, and replays each
# libFuzzer target's fixed inputs (tests/native/run_fuzzer; tools/fuzz explores).
find_program(QUILLO_CLANGXX clang++)
if(NOT QUILLO_CLANGXX)
  message(WARNING "clang++ not found: the sanitized native build and the fuzzers are left out")
  return()
endif()
include(ExternalProject)
set(QUILLO_NATIVE_DIR ${CMAKE_BINARY_DIR}/native)
ExternalProject_Add(native_sanitized
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/native
  BINARY_DIR ${QUILLO_NATIVE_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${QUILLO_CLANGXX} -DCMAKE_BUILD_TYPE= -DQUILLO_WERROR=${QUILLO_WERROR}
  BUILD_ALWAYS TRUE
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${QUILLO_NATIVE_DIR}/native_tests
  LOG_CONFIGURE TRUE
  LOG_OUTPUT_ON_FAILURE TRUE)

set(QUILLO_SANITIZER_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:max_allocation_size_mb=512:allocator_may_return_null=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
add_test(NAME native_sanitized_tests COMMAND ${QUILLO_NATIVE_DIR}/native_tests --gtest_brief=1)
set_tests_properties(native_sanitized_tests PROPERTIES ENVIRONMENT "${QUILLO_SANITIZER_ENVIRONMENT}")
# Each fuzz target replays its seeds and past findings, then a fixed number of inputs from a
# fixed seed: the same inputs on every run. Exploring is tools/fuzz's.
set(QUILLO_FUZZ_REPLAY_RUNS 10000)
foreach(target native_scene gltf script)
  add_test(NAME fuzz_${target}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/native/run_fuzzer --replay ${CMAKE_BINARY_DIR} ${target}
                   ${QUILLO_FUZZ_REPLAY_RUNS})
endforeach()
