#pragma once
// The driver's GL: the browser's OpenGL ES 3.0 (WebGL2) from emscripten's headers, else desktop
// OpenGL loaded by libepoxy.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// Whether the context has something OpenGL ES 3.0 has in core and desktop OpenGL has from
// `desktopVersion` (41 for 4.1) or through `extension`.
inline bool GlHasCoreOrExtension([[maybe_unused]] int desktopVersion,
                                 [[maybe_unused]] const char* extension) {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return epoxy_gl_version() >= desktopVersion || epoxy_has_gl_extension(extension);
#endif
}

}  // namespace engine
