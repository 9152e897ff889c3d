/*
 * Exits with the code app::Main returns.
 */
#include <string_view>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    // Skips argv[0]; the views borrow argv's strings.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return app::Main(args);
}
