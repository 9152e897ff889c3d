#pragma once
#include <optional>
#include <string>

#include "engine/store/SettingsStore.h"

namespace engine {

// In the browser the page keeps the data folder in IndexedDB (web/saves.js): it loads the folder
// before the game starts, and stores it again whenever the store has changed its files (one write at
// a time, the next queued behind it) and when the page is hidden. Where no page keeps saves (the
// desktop, a scenario page) the folder is on disk or in memory and these do nothing.

// Why the page keeps no saves in this run: the game is open in another tab, which keeps them.
std::optional<std::string> PageRefusesSaves();
// Has the page store the store's files from now on, starting with those it opened.
void KeepInPage(SettingsStore& store);

}  // namespace engine
