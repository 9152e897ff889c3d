// The floor for start-up time: a bare SDL2 + OpenGL 3.3 program that opens a 1280 x 720 window,
// clears it once, presents it and quits. Like the game, it writes the moment of its presented frame
// (nanoseconds of the monotonic clock) to the file $HUNTDOWN_FIRST_FRAME_FILE names.
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("clear", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    const auto presented = std::chrono::steady_clock::now().time_since_epoch();
    if (const char* file = std::getenv("HUNTDOWN_FIRST_FRAME_FILE"); file && *file)
        if (FILE* out = std::fopen(file, "w")) {
            std::fprintf(out, "%lld\n",
                         static_cast<long long>(
                             std::chrono::duration_cast<std::chrono::nanoseconds>(presented).count()));
            std::fclose(out);
        }
    std::printf("first-frame\n");
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
