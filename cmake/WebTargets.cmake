# The browser build's changes to the layers' targets, applied once they all exist.

# The OpenGL 3.3 driver's GL calls do not build for the browser yet (its WebGL2 build comes later): the
# browser build runs headless only, keeps the driver's CPU part, and the linker leaves out the windowed
# code that would draw.
set_property(TARGET engine_render_gl PROPERTY SOURCES ${PROJECT_SOURCE_DIR}/engine/render/drivers/gl/MipLevels.cpp)

# The site, at the top of the build folder: the page, huntdown.js with huntdown.wasm, and
# huntdown.data (the assets, at /assets in the game's file system).
set_target_properties(huntdown PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(huntdown PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    # main's return runs the exit handlers (the output is flushed) and tells the page the exit code.
    -sEXIT_RUNTIME=1
    "-sEXPORTED_RUNTIME_METHODS=[FS]"
    "--preload-file=${PROJECT_SOURCE_DIR}/assets@/assets")
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET huntdown APPEND PROPERTY LINK_DEPENDS ${web_assets})
foreach(file index.html page.js manifest.webmanifest)
    configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
