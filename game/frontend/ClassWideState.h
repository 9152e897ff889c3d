#pragma once

namespace frontend {

// Back to a fresh process for the front end's own class-wide value, the map carousel's entry (the
// selection it makes is progress's, see game/progress/CrossScreen.h).
void ResetClassWideState();

}  // namespace frontend
