# The browser build's changes to the layers' targets, applied once they all exist.

# The site, at the top of the build folder: the page, huntdown.js with huntdown.wasm, and
# huntdown.data (the assets, at /assets in the game's file system).
file(WRITE ${CMAKE_BINARY_DIR}/audio_functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(huntdown PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(huntdown PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    # The GL driver's OpenGL ES 3.0 is WebGL2.
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    # The end of main or of the main loop runs the exit handlers (the output is flushed) and tells the
    # page the exit code.
    -sEXIT_RUNTIME=1
    # A factory, createHuntdown(settings): each run of the game in the page is a new instance, so the
    # page's "Play" after "Quit" starts it afresh.
    -sMODULARIZE=1 -sEXPORT_NAME=createHuntdown
    "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,addRunDependency,removeRunDependency]"
    # SDL's browser audio: resumed at the first tap, as browsers allow. (In a file: the link line would
    # take the names' dollar signs for its own.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/audio_functions.json"
    "--preload-file=${PROJECT_SOURCE_DIR}/assets@/assets")
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET huntdown APPEND PROPERTY LINK_DEPENDS ${web_assets})
foreach(file index.html page.js saves.js manifest.webmanifest)
    configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
