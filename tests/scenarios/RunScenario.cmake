# Runs one scenario in a fresh data directory and checks the exit code and, optionally, the output.
#   cmake -DEXE=... -DSCENARIO=... -DDATA_DIR=... [-DEXPECT_CODE=N] [-DEXPECT_OUTPUT=text] -P RunScenario.cmake
if(NOT DEFINED EXPECT_CODE)
    set(EXPECT_CODE 0)
endif()
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(COMMAND ${EXE} --headless --exec ${SCENARIO} --data-dir ${DATA_DIR}
                WORKING_DIRECTORY ${DATA_DIR}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code STREQUAL EXPECT_CODE)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}")
endif()
if(DEFINED EXPECT_OUTPUT)
    string(FIND "${out}${err}" "${EXPECT_OUTPUT}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the output lacks: ${EXPECT_OUTPUT}")
    endif()
endif()
