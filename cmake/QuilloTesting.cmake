# quillo_add_test(NAME SOURCES src... [LIBS lib...] [RESOURCES file.rc...])
# One GoogleTest executable, run by CTest through Wine in the build's bin folder, beside
# the host libraries it loads.
function(quillo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_RESOURCES})
  target_link_libraries(${name} PRIVATE gtest gtest_main ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()
