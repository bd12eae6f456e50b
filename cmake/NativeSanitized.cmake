# The code that needs no Windows (scene-file readers, script parsing, the bounds tree),
# built for Linux with clang's AddressSanitizer and UndefinedBehaviorSanitizer: a project
# of its own (tests/native) in build/native. CTest runs its unit tests, and each libFuzzer
# target for a bounded time (tests/native/run_fuzzer; tools/fuzz runs them for longer).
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
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${QUILLO_CLANGXX} -DCMAKE_BUILD_TYPE=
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
# About a minute of fuzzing in all; what each run learns stays in build/native/fuzz-corpus.
foreach(target native_scene gltf script)
  add_test(NAME fuzz_${target}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/native/run_fuzzer ${CMAKE_BINARY_DIR} ${target} 20)
endforeach()
