// Builds every program of the OpenGL driver in an OpenGL ES 3.0 context with the ES dialect (the
// browser build's): exit 0 when all build, 1 when one does not (the compiler's reason on stderr), 3
// when no ES context can be made here.
#include <SDL.h>

#include <cstdio>
#include <memory>

#include "engine/core/Logbook.h"
#include "engine/render/drivers/gl/GlDriver.h"

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 3;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no OpenGL ES 3 context: %s\n", SDL_GetError());
        return 3;
    }
    int code = 0;
    {
        engine::Logbook log;
        log.SetEcho(true);
        engine::GlDriver::Options options;
        options.dialect = engine::kWebGl2Dialect;
        const auto driver = engine::GlDriver::Create(log, std::move(options));
        code = driver && driver->BuildAllPrograms() ? 0 : 1;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
