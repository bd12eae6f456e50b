# cmake -DCOMPILER=... -DFLAGS=file.rsp -DSOURCE=file.cpp -DEXPECTED=text -P ExpectRefused.cmake
# Passes when SOURCE fails to compile with the error EXPECTED, and compiles with
# QUILLO_RULE_CONTROL defined.
execute_process(COMMAND ${COMPILER} @${FLAGS} -fsyntax-only ${SOURCE}
                RESULT_VARIABLE refused OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(refused EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled: the rule does not hold")
endif()
string(FIND "${output}" "${EXPECTED}" at)
if(at LESS 0)
  message(FATAL_ERROR "${SOURCE} failed to compile, but not with \"${EXPECTED}\":\n${output}")
endif()
execute_process(COMMAND ${COMPILER} @${FLAGS} -DQUILLO_RULE_CONTROL -fsyntax-only ${SOURCE}
                RESULT_VARIABLE control OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT control EQUAL 0)
  message(FATAL_ERROR "${SOURCE} with QUILLO_RULE_CONTROL does not compile either:\n${output}")
endif()
