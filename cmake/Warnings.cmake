# Applied to every target of the project through huntdown_target().
add_library(huntdown_options INTERFACE)
target_compile_options(huntdown_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
if(HUNTDOWN_WERROR)
    target_compile_options(huntdown_options INTERFACE -Werror)
endif()
if(HUNTDOWN_SANITIZE)
    target_compile_options(huntdown_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                      -fno-sanitize-recover=undefined)
    target_link_options(huntdown_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(huntdown_options INTERFACE ${PROJECT_SOURCE_DIR})

# huntdown_library(name SOURCES... DEPS...)
function(huntdown_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC huntdown_options ${ARG_DEPS})
endfunction()

# huntdown_test(name SOURCES... DEPS... [ONE_PROCESS test-name]): a GoogleTest executable registered with
# CTest, each test on its own; ONE_PROCESS registers the whole executable as one test instead, for suites
# whose set-up is costly and shared by all their tests.
function(huntdown_test name)
    cmake_parse_arguments(ARG "" "ONE_PROCESS" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE huntdown_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    set(environment "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
    if(ARG_ONE_PROCESS)
        add_test(NAME ${ARG_ONE_PROCESS} COMMAND ${name})
        set_tests_properties(${ARG_ONE_PROCESS} PROPERTIES ENVIRONMENT "${environment}"
                                                           SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${environment}")
    endif()
endfunction()
