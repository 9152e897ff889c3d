# Options every target of the project builds with.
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

# The third-party libraries by family. A layer that does not wrap a family finds, before the real
# headers, stand-ins (cmake/forbidden/<family>/) that stop its compile with the name of the engine
# folder that does; the real include folders only reach the wrapping layer, as PRIVATE dependencies.
set(LAYER_THIRD_PARTY_FAMILIES sdl mixer gl bullet recast sqlite stb)
set(LAYER_FORBIDDEN_HEADERS ${PROJECT_SOURCE_DIR}/cmake/forbidden)

# layer_library(name SOURCES files... [DEPS layers...] [WRAPS families... PRIVATE_DEPS targets...])
# One static library for the folder it is called from. DEPS are the layers (and glm) it builds on,
# seen by its users too; PRIVATE_DEPS are the third-party libraries of the families it WRAPS.
function(layer_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;WRAPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC huntdown_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    foreach(family IN LISTS LAYER_THIRD_PARTY_FAMILIES)
        if(NOT family IN_LIST ARG_WRAPS)
            target_include_directories(${name} BEFORE PRIVATE ${LAYER_FORBIDDEN_HEADERS}/${family})
        endif()
    endforeach()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES LAYER_FOLDER "${folder}" LAYER_DEPS "${ARG_DEPS}"
                                             LAYER_WRAPS "${ARG_WRAPS}")
    set_property(GLOBAL APPEND PROPERTY LAYER_TARGETS ${name})
endfunction()

# Writes a line for every layer: its folder, its target, the folders its sources may include (its own
# and those of the layers it builds on, directly or through others) and the families it wraps. The
# layer checks in tests/layers read it.
function(write_layer_table file)
    get_property(targets GLOBAL PROPERTY LAYER_TARGETS)
    set(table "")
    foreach(target IN LISTS targets)
        set(reached "")
        set(pending ${target})
        while(pending)
            list(POP_FRONT pending current)
            if(current IN_LIST reached OR NOT current IN_LIST targets)
                continue()
            endif()
            list(APPEND reached ${current})
            get_target_property(deps ${current} LAYER_DEPS)
            list(APPEND pending ${deps})
        endwhile()
        set(folders "")
        foreach(layer IN LISTS reached)
            get_target_property(folder ${layer} LAYER_FOLDER)
            list(APPEND folders ${folder})
        endforeach()
        get_target_property(own ${target} LAYER_FOLDER)
        get_target_property(wraps ${target} LAYER_WRAPS)
        string(REPLACE ";" "," folders "${folders}")
        string(REPLACE ";" "," wraps "${wraps}")
        string(APPEND table "${own}|${target}|${folders}|${wraps}\n")
    endforeach()
    file(WRITE ${file} "${table}")
endfunction()
