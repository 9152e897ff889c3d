# The browser build: Debian's emscripten through emcmake (see web/NOTES.md).
include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
# Without this emcc puts its own old SDL 1 headers ahead of ours.
add_compile_options(-sUSE_SDL=0)
# libc++ 13 has coroutines only in <experimental/coroutine> (engine/core/Coroutine.h), which clang 14
# calls deprecated at every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game reports bad maps and console errors by exception.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Only the desktop's OpenGL renderer and window use libepoxy; the browser build leaves them out.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
