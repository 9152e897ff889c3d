#pragma once

namespace CorvaneGames {

// Back to a fresh process for advertising: no live ad manager, no ids, no slots, no reward hooks.
void ResetClassWideState();

}  // namespace CorvaneGames
