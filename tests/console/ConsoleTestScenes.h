#pragma once

namespace engine {
class Engine;
}

// Scenes for the console's own scenario files; the game never registers them.
// "ConsoleTest": buttons, a toggle, a panel, a timer and console values; "ConsoleTestNext": a second scene.
void RegisterConsoleTestScenes(engine::Engine& engine);
