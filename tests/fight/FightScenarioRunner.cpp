// The game's executable with the fight's test scenes added, for the windowed fight tests.
#include <string_view>
#include <vector>

#include "app/App.h"
#include "tests/fight/FightScenes.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return app::Main(args, RegisterFightScenes);
}
