// The game's executable with the console's test scenes added, for the console's own scenario files.
#include <string_view>
#include <vector>

#include "app/App.h"
#include "tests/console/ConsoleTestScenes.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return app::Main(args, RegisterConsoleTestScenes);
}
