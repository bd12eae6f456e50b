# quillo_add_test(NAME [NO_INPUT] SOURCES src... [LIBS lib...] [RESOURCES file.rc...])
# One GoogleTest executable, run by CTest through Wine in the build's bin folder, beside
# the host libraries it loads.
#
# Every Wine process of a prefix shares one wineserver and so one cursor position, one
# keyboard state and one foreground window. Tests that say they touch no input
# (NO_INPUT: they send messages and nothing else) run side by side in the project's
# prefix; any other test takes an input lane (tools/wine-lane), a prefix where it runs
# alone, beside the rest.
#
# The plug-in keeps its settings under a registry key of each test's own, so that no test
# sees what another (or an earlier run of the user's) chose.
function(quillo_test_settings test)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "QUILLO_SETTINGS_KEY=Software\\Quillo View Tests\\${test}")
endfunction()

function(quillo_add_test name)
  cmake_parse_arguments(T "NO_INPUT" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  # Every test process runs under the host's UTF-8 code page, as the code it tests does.
  add_executable(${name} ${T_SOURCES} ${T_RESOURCES} ${SCENEHOST_PROCESS_RESOURCES})
  target_link_libraries(${name} PRIVATE gtest gtest_main ${T_LIBS})
  if(T_NO_INPUT)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  else()
    add_test(NAME ${name} COMMAND ${QUILLO_WINE_LANE} ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>
                                  --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    quillo_input_lane(${name})
  endif()
  quillo_test_settings(${name})
endfunction()

# The command of a test that drives the real input starts with QUILLO_WINE_LANE; the
# test then takes one of the lanes CTest hands out (tests/input-lanes.json).
set(QUILLO_WINE_LANE ${CMAKE_SOURCE_DIR}/tools/wine-lane)
function(quillo_input_lane test)
  set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS "input_lanes:1")
endfunction()
