# quillo_add_test(NAME [NO_INPUT] SOURCES src... [LIBS lib...] [RESOURCES file.rc...])
# One GoogleTest executable, run by CTest through Wine in the build's bin folder, beside
# the host libraries it loads.
#
# Every Wine process of the run shares one wineserver and so one cursor position and one
# keyboard state; tests that move the cursor or hold keys would disturb each other, so a
# test runs alone unless it says it touches no input (NO_INPUT).
# The plug-in keeps its settings under a registry key of each test's own, so that no test
# sees what another (or an earlier run of the user's) chose.
function(quillo_test_settings test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "QUILLO_SETTINGS_KEY=Software\\Quillo View Tests\\${test}")
endfunction()

function(quillo_add_test name)
  cmake_parse_arguments(T "NO_INPUT" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_RESOURCES})
  target_link_libraries(${name} PRIVATE gtest gtest_main ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  quillo_test_settings(${name})
  if(NOT T_NO_INPUT)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()
