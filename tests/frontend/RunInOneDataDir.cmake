# Runs scenarios one after another, each in its own huntdown process, on one fresh data directory,
# so a later run sees what the earlier ones stored.
#   cmake -DEXE=... -DDATA_DIR=... -DRUNS=a.scn;b.scn [-DSEED=N] -P RunInOneDataDir.cmake
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
set(seed_args)
if(DEFINED SEED)
    set(seed_args --seed ${SEED})
endif()
foreach(run IN LISTS RUNS)
    execute_process(COMMAND ${EXE} --headless --exec ${run} --data-dir ${DATA_DIR} ${seed_args}
                    WORKING_DIRECTORY ${DATA_DIR}
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message("${run}: ${out}${err}")
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${run}: exit code ${code}")
    endif()
endforeach()
